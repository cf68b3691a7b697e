/*
 * Turns plain QML values into review models and supplies the files that the screens preview. Item
 * maps become shared ReviewItems, groups refer to those same objects, and both are published
 * together; dropItems later publishes a filtered copy of what the model holds. scanHome instead
 * fills a model by scanning a real fixture home, and homePath and trashedWithInfo refer to the
 * home of its latest call. The models are children of the fixture and live until it is destroyed,
 * unless something deletes them sooner.
 */
#include "ScreensFixture.h"

#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QUrl>
#include <set>

namespace sparvel::testing {

namespace {

constexpr int64_t megabyte = 1'000'000;

// Fills in whatever the map leaves out, so a test names only what it cares about: a map with just
// the id "a" becomes a removable large item titled "a", of 1000 bytes.
ReviewItem itemFrom(const QVariantMap& values) {
    ReviewItem item;
    item.id = values.value("id").toString().toStdString();
    item.kind = itemKindFromRawValue(values.value("kind", "large").toString().toStdString()).value_or(ItemKind::large);
    item.title = values.value("title", values.value("id")).toString().toStdString();
    item.detail = values.value("detail").toString().toStdString();
    item.bytes = values.value("bytes", 1000).toLongLong();
    item.date = Date(std::chrono::seconds(values.value("date", 0).toLongLong()));
    item.canRemove = values.value("canRemove", true).toBool();
    item.sharedBytes = values.value("sharedBytes", 0).toLongLong();
    QString path = values.value("path").toString();
    // A missing path is stored as no value, which keeps it distinct from an empty string.
    item.source = DemoSource{path.isEmpty() ? std::nullopt : std::optional<std::string>(path.toStdString())};
    return item;
}

}  // namespace

ReviewModel* ScreensFixture::model(const QVariantList& items, const QVariantList& groups) {
    auto* model = new ReviewModel(this);  // owned here, never by QML
    ReviewItemList list;
    std::map<std::string, ItemRef> byID;
    for (const QVariant& value : items) {
        // Each item is shared once, so the list and the groups point to the same object rather
        // than to equal copies.
        ItemRef item = share(itemFrom(value.toMap()));
        byID[item->id] = item;
        list.push_back(item);
    }
    GroupsByKind byKind;
    for (const QVariant& value : groups) {
        QVariantMap map = value.toMap();
        ItemGroup group;
        group.id = map.value("id").toString().toStdString();
        group.kind = itemKindFromRawValue(map.value("kind").toString().toStdString()).value_or(ItemKind::caches);
        group.name = map.value("name").toString().toStdString();
        // The size is taken as given and not summed from the items, so a group without "bytes" has
        // size 0.
        group.bytes = map.value("bytes").toLongLong();
        // The order of itemIDs becomes the order in the group. Ids are looked up among the items
        // read above, so each has to name one of them.
        for (const QVariant& id : map.value("itemIDs").toList()) group.items.push_back(byID[id.toString().toStdString()]);
        byKind[group.kind].push_back(group);
    }
    model->publish(std::move(byKind), std::move(list));
    return model;
}

// Puts the outcome of a scan straight into the model through its testing access, so the skipped
// sheet can be tested without folders that really time out or deny access.
void ScreensFixture::setSkipped(ReviewModel* model, const QStringList& timedOut, const QStringList& denied,
                                qint64 inaccessible, const QStringList& skippedRoots) {
    auto strings = [](const QStringList& list) {
        std::vector<std::string> out;
        for (const QString& s : list) out.push_back(s.toStdString());
        return out;
    };
    ReviewModelTesting::setTimedOutFolders(*model, strings(timedOut));
    ReviewModelTesting::setDeniedPaths(*model, strings(denied));
    ReviewModelTesting::setInaccessible(*model, inaccessible);
    ReviewModelTesting::setSkippedRoots(*model, strings(skippedRoots));
}

void ScreensFixture::dropItems(ReviewModel* model, const QStringList& ids) {
    std::set<std::string> gone;
    for (const QString& id : ids) gone.insert(id.toStdString());
    GroupsByKind groups;
    for (const auto& [kind, list] : model->groupsByKind())
        for (ItemGroup group : list) {
            // This works on the loop's own copy of the group, so the model's groups stay as they
            // are until the publish below replaces them.
            std::erase_if(group.items, [&](const ItemRef& item) { return gone.contains(item->id); });
            // A set of copies needs two members to mean anything: a pair that loses one
            // disappears, while a cache group of two stays with the one left.
            size_t least = group.isCopyGroup() ? 2 : 1;
            if (group.items.size() >= least) groups[kind].push_back(group);
        }
    ReviewItemList items;
    for (const ItemRef& item : model->items())
        if (!gone.contains(item->id)) items.push_back(item);
    model->publish(std::move(groups), std::move(items));
}

ReviewModel* ScreensFixture::scanHome() {
    // Ends the previous home first. The assignment alone would build the new one before destroying
    // the old, and HOME would then belong to two homes at once.
    home_.reset();
    home_ = std::make_unique<FixtureHome>();
    home_->writeFile("Downloads/Setup.dmg", megabyte + 200'000, 1);
    // The age is set after the writing, because writing a file renews its modification time.
    home_->setAge("Downloads/Setup.dmg", 40);
    home_->writeFile("Downloads/Old.zip", 300'000, 2);
    home_->setAge("Downloads/Old.zip", 45);
    home_->writeFile("Library/Logs/app.log", 10, 3);
    home_->setAge("Library/Logs/app.log", 40);
    home_->writeFile("Library/Caches/ExampleCache/blob", 8192, 4);
    // The same size and seed give both copies the same bytes, which makes them duplicates. Their
    // ages of 200 and 190 days make the one in Archive the newer.
    home_->writeFile("Documents/copy1.bin", megabyte + 500'000, 9);
    home_->writeFile("Documents/Archive/copy1.bin", megabyte + 500'000, 9);
    home_->setAge("Documents/copy1.bin", 200);
    home_->setAge("Documents/Archive/copy1.bin", 190);
    auto* model = new ReviewModel(this);  // owned here, never by QML
    model->setDeepScan(true);
    // Nothing here waits for the scan to end, so the caller has to follow the model's state before
    // it checks results.
    model->startScan();
    return model;
}

QString ScreensFixture::homePath(const QString& relative) const {
    return home_ ? QString::fromStdString(home_->path(relative.toStdString())) : QString();
}

bool ScreensFixture::exists(const QString& path) const { return pathExists(path.toStdString()); }

// Requires both halves of a trash entry, the file and its info file, and gives false before the
// first scanHome.
bool ScreensFixture::trashedWithInfo(const QString& name, const QString& original) const {
    if (!home_) return false;
    QString trash = QString::fromStdString(home_->path(".local/share/Trash"));
    if (!QFile::exists(trash + "/files/" + name)) return false;
    QFile info(trash + "/info/" + name + ".trashinfo");
    if (!info.open(QIODevice::ReadOnly)) return false;
    QByteArray text = info.readAll();
    // Slashes stay as they are while other special characters are encoded: /tmp/My File becomes
    // Path=/tmp/My%20File. The closing newline keeps a longer path from matching.
    QByteArray path = "Path=" + QUrl::toPercentEncoding(original, "/") + "\n";
    return text.startsWith("[Trash Info]\n") && text.contains(path) && text.contains("DeletionDate=");
}

// Creates the tree on first use, so a fixture that previews nothing makes no folder; later calls
// share it.
FixtureTree& ScreensFixture::files() {
    if (!files_) files_ = std::make_unique<FixtureTree>();
    return *files_;
}

QString ScreensFixture::imagePath() {
    QString path = QString::fromStdString(files().path("Pictures/Sunset.png"));
    // The picture is drawn once and the same file serves later calls, so its path and content stay
    // stable for the fixture's life.
    if (!QFile::exists(path)) {
        // QImage::save does not create missing folders.
        files().makeDir("Pictures");
        QImage image(600, 400, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient sky(0, 0, 0, 400);
        sky.setColorAt(0, QColor(255, 140, 90));
        sky.setColorAt(1, QColor(90, 60, 160));
        painter.fillRect(image.rect(), sky);
        painter.setBrush(QColor(255, 220, 120));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(300, 260), 70, 70);
        painter.fillRect(0, 300, 600, 100, QColor(40, 40, 80));
        // The painter has to let go of the image before it is saved.
        painter.end();
        image.save(path, "PNG");
    }
    return path;
}

QString ScreensFixture::pdfPath() {
    QString path = QString::fromStdString(files().path("Documents/Report.pdf"));
    if (!QFile::exists(path)) {
        files().makeDir("Documents");
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        QFont font("Inter");
        font.setPointSize(28);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, writer.width(), writer.height() / 4), Qt::AlignCenter, "Quarterly Report");
        font.setPointSize(12);
        painter.setFont(font);
        // Grey bars stand in for lines of text. Their widths cycle through 6, 7 and 8 tenths of
        // the page, and the last starts at 1/3 + 19/40, about 81 percent of the height, so all
        // twenty fit.
        for (int line = 0; line < 20; ++line)
            painter.fillRect(QRect(writer.width() / 10, writer.height() / 3 + line * writer.height() / 40,
                                   writer.width() * (6 + line % 3) / 10, writer.height() / 120),
                             QColor(120, 120, 140));
        writer.newPage();
        painter.drawText(QRect(0, 0, writer.width(), writer.height() / 4), Qt::AlignCenter, "Page two");
        painter.end();
    }
    return path;
}

QString ScreensFixture::textPath() {
    QString path = QString::fromStdString(files().path("Documents/notes.txt"));
    if (!QFile::exists(path)) files().writeText("Documents/notes.txt", "Shopping list\n- apples\n- bread\n");
    return path;
}

}  // namespace sparvel::testing
