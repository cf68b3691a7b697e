// Thumbnails, creation dates and preview kinds of real files in a fixture folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QUrl>
#include <QCryptographicHash>
#include <sys/stat.h>

#include "FileFacts.h"
#include "FixtureTree.h"
#include "Thumbnails.h"

namespace sparvel {
namespace {

using testing::FixtureTree;

QString q(const std::string& path) { return QString::fromStdString(path); }

// A 400 x 200 picture, left half red, right half blue.
QString writeImage(FixtureTree& tree, std::string_view name) {
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The temporary painter is destroyed at the end of this statement, so painting is over before
    // the image is saved.
    QPainter(&image).fillRect(200, 0, 200, 200, Qt::blue);
    QString path = q(tree.path(name));
    image.save(path, "PNG");
    return path;
}

// A two-page A4 PDF whose first page is black.
QString writePdf(FixtureTree& tree, std::string_view name) {
    QString path = q(tree.path(name));
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    painter.fillRect(QRect(0, 0, writer.width(), writer.height()), Qt::black);
    // The second page stays blank, so a thumbnail made from the wrong page would be light instead
    // of black.
    writer.newPage();
    // Ending the painter completes the PDF, so the file can be read as soon as the path is
    // returned.
    painter.end();
    return path;
}

TEST(ThumbnailsTest, ImagesAreScaledIntoTheRequestedSize) {
    FixtureTree tree;
    QString path = writeImage(tree, "photo.png");
    auto image = thumbnails::renderThumbnail(path, QSize(100, 100));
    ASSERT_TRUE(image);
    // The wider side decides the scale: 400 x 200 into 100 x 100 shrinks by four to 100 x 50. The
    // sampled columns 10 and 90 lie far from the colour seam at 50, where scaling may blend red
    // and blue.
    EXPECT_EQ(image->size(), QSize(100, 50));
    EXPECT_EQ(QColor(image->pixel(10, 25)), QColor(Qt::red));
    EXPECT_EQ(QColor(image->pixel(90, 25)), QColor(Qt::blue));
}

TEST(ThumbnailsTest, PdfsShowTheirFirstPage) {
    FixtureTree tree;
    QString path = writePdf(tree, "paper.pdf");
    auto image = thumbnails::renderThumbnail(path, QSize(230, 150));
    ASSERT_TRUE(image);
    // A4 is 210 x 297 mm, so the height is the limit here: 150 pixels high leaves a width of about
    // 106, well under 230.
    EXPECT_LE(image->width(), 230);
    EXPECT_EQ(image->height(), 150);
    EXPECT_EQ(QColor(image->pixel(image->width() / 2, 75)).lightness(), 0);
}

TEST(ThumbnailsTest, OtherAndMissingFilesHaveNone) {
    FixtureTree tree;
    tree.writeText("notes.txt", "plain words");
    // A file of another type and a picture that does not exist both give an empty result, not a
    // blank image.
    EXPECT_FALSE(thumbnails::renderThumbnail(q(tree.path("notes.txt")), QSize(100, 100)));
    EXPECT_FALSE(thumbnails::renderThumbnail(q(tree.path("gone.png")), QSize(100, 100)));
}

TEST(ThumbnailsTest, TheDesktopCacheCountsOnlyWhileItsModificationTimeMatches) {
    FixtureTree tree;
    QString path = writeImage(tree, "photo.png");
    QString cache = q(tree.makeDir("cache"));
    QDir().mkpath(cache + "/thumbnails/large");
    // The cache file is named after the MD5 of the encoded file URI, so the hash has to be taken
    // over exactly these bytes.
    QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    QString cached = cache + "/thumbnails/large/" +
                     QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) + ".png";
    struct stat status {};
    ASSERT_EQ(stat(path.toLocal8Bit().constData(), &status), 0);

    // Green occurs nowhere in the source picture, so the colour of a result tells whether it came
    // from the cache or was rendered.
    QImage green(64, 32, QImage::Format_RGB32);
    green.fill(Qt::green);
    green.setText("Thumb::URI", QString::fromLatin1(uri));
    green.setText("Thumb::MTime", QString::number(status.st_mtim.tv_sec));
    ASSERT_TRUE(green.save(cached, "PNG"));
    // The cached picture is 64 x 32, smaller than the size asked for, and is still used.
    auto hit = thumbnails::thumbnail(path, QSize(100, 100), cache);
    ASSERT_TRUE(hit);
    EXPECT_EQ(QColor(hit->pixel(5, 5)), QColor(Qt::green));

    // A stamp one minute off makes the entry stale: cachedThumbnail refuses it, and thumbnail
    // falls back to rendering the red and blue original.
    green.setText("Thumb::MTime", QString::number(status.st_mtim.tv_sec - 60));
    ASSERT_TRUE(green.save(cached, "PNG"));
    EXPECT_FALSE(thumbnails::cachedThumbnail(path, cache));
    auto rendered = thumbnails::thumbnail(path, QSize(100, 100), cache);
    ASSERT_TRUE(rendered);
    EXPECT_EQ(QColor(rendered->pixel(10, 25)), QColor(Qt::red));
}

TEST(FileFactsTest, PreviewKinds) {
    FixtureTree tree;
    QString image = writeImage(tree, "photo.png");
    QString pdf = writePdf(tree, "paper.pdf");
    tree.writeText("notes.txt", "plain words");
    tree.writeText("script.sh", "#!/bin/sh\necho hi\n");
    // The seed fills the file with generated bytes instead of text, which puts it in the kind for
    // everything else.
    tree.writeFile("blob.bin", 4096, 7);
    EXPECT_EQ(filefacts::previewKind(image), filefacts::PreviewKind::image);
    EXPECT_EQ(filefacts::previewKind(pdf), filefacts::PreviewKind::pdf);
    EXPECT_EQ(filefacts::previewKind(q(tree.path("notes.txt"))), filefacts::PreviewKind::text);
    EXPECT_EQ(filefacts::previewKind(q(tree.path("script.sh"))), filefacts::PreviewKind::text);
    EXPECT_EQ(filefacts::previewKind(q(tree.path("blob.bin"))), filefacts::PreviewKind::other);
}

TEST(FileFactsTest, ReadPrefixStopsAtTheLimit) {
    FixtureTree tree;
    tree.writeText("notes.txt", "0123456789");
    // A limit beyond the end returns the whole file, while a missing file gives no value rather
    // than an empty array.
    EXPECT_EQ(filefacts::readPrefix(q(tree.path("notes.txt")), 4), QByteArray("0123"));
    EXPECT_EQ(filefacts::readPrefix(q(tree.path("notes.txt")), 100), QByteArray("0123456789"));
    EXPECT_FALSE(filefacts::readPrefix(q(tree.path("gone.txt")), 4));
}

TEST(FileFactsTest, CreationDateOfAFreshFileIsNowOrUnknown) {
    FixtureTree tree;
    tree.writeText("new.txt", "x");
    auto created = filefacts::creationDate(q(tree.path("new.txt")));
    // Some file systems (tmpfs before 5.x, overlays) report no birth time at all.
    if (created) {
        // The absolute difference accepts a clock that is slightly off in either direction, up to
        // two minutes.
        EXPECT_LT(std::abs(created->secsTo(QDateTime::currentDateTime())), 120);
    }
    EXPECT_FALSE(filefacts::creationDate(q(tree.path("gone.txt"))));
}

}  // namespace
}  // namespace sparvel

int main(int argc, char** argv) {
    // Test discovery runs this without a display too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform plugin while this object is constructed, so the variable has to be
    // set before it, and the tests that paint have to run after it.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
