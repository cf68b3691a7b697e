// The glue that QML reads: icon glyphs, the theme setting, the accessibility settings and springs.
#include <gtest/gtest.h>

#include <cmath>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QPainterPath>
#include <QProcess>
#include <QFontInfo>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRawFont>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include <QStandardPaths>

#include "AccessibilitySettings.h"
#include "ItemKind.h"
#include "Kinds.h"
#include "Look.h"
#include "LookStartup.h"
#include "ReviewModel.h"
#include "Spring.h"
#include "SymbolTable.h"

// Refers to the QML module's plugin so that a static link keeps it; the scene further down needs
// it for its import of Sparvel.Look. The macro belongs at global scope, outside the namespaces.
Q_IMPORT_QML_PLUGIN(Sparvel_LookPlugin)

namespace sparvel {
namespace {

// Every symbol name the screens, sheets and components draw.
constexpr std::string_view symbolsInUse[] = {
    "checkmark", "sparkle", "sparkles", "magnifyingglass", "sparkle.magnifyingglass", "magnifyingglass.circle.fill",
    "slider.horizontal.3", "checklist", "checkmark.seal.fill", "checkmark.seal", "checkmark.circle", "xmark.circle",
    "xmark.circle.fill", "folder", "trash", "lock.fill", "lock.shield", "chevron.right", "chevron.left", "rectangle.split.3x1",
    "info.circle", "doc.richtext", "eye", "exclamationmark.triangle.fill", "circle.fill", "house", "stop.fill",
    "bolt.fill", "scope",
};

TEST(SymbolTableTest, EverySymbolInUseHasAGlyphInTheIconFont) {
    // Loading the file directly keeps Qt's font fallback out: a glyph missing here cannot be
    // borrowed from another installed font.
    const QRawFont font(QString::fromUtf8(iconFontPath.data(), qsizetype(iconFontPath.size())), 24);
    ASSERT_TRUE(font.isValid()) << "the icon font is missing: " << iconFontPath;
    std::vector<std::string_view> names(std::begin(symbolsInUse), std::end(symbolsInUse));
    // The kinds' symbols come from symbol() itself, so a kind added to allItemKinds is checked
    // without touching the list above.
    for (ItemKind kind : allItemKinds) names.push_back(symbol(kind));
    for (std::string_view name : names) {
        const std::optional<char32_t> codePoint = symbolCodePoint(name);
        // This has to be an ASSERT, since the next line reads the optional's value.
        ASSERT_TRUE(codePoint.has_value()) << "no glyph for " << name;
        EXPECT_TRUE(font.supportsCharacter(uint(*codePoint))) << name << " maps to a code point the font lacks";
    }
    // The other direction: entries that no view in the list draws must exist in the font as well.
    for (const SymbolGlyph& entry : symbolTable())
        EXPECT_TRUE(font.supportsCharacter(uint(entry.codePoint))) << entry.name;
    EXPECT_EQ(symbolCodePoint("no.such.symbol"), std::nullopt);
}

TEST(SymbolTableTest, QmlGetsTheGlyphAsText) {
    Look* look = Look::instance();
    EXPECT_EQ(look->glyph(QStringLiteral("trash.fill")), QString(QChar(0xE872)));
    // A name without a glyph gives an empty string, so a view draws nothing rather than a
    // placeholder box.
    EXPECT_EQ(look->glyph(QStringLiteral("no.such.symbol")), QString());
    EXPECT_EQ(look->iconFontFamily(), QStringLiteral("Material Icons"));
}

// A symbol's ink fills the size a view names (the font's own margin around each symbol made up for):
// the longer side of the glyph's outline is close to the size, never a fifth short of it.
TEST(SymbolTableTest, AGlyphsInkFillsTheSizeItIsDrawnAt) {
    // With 40 the longer side of the ink must come out between 34 and 42 pixels. The font itself
    // is loaded at iconPixelSize(40), the size that makes up for the margin.
    constexpr double size = 40;
    Look* look = Look::instance();
    const QRawFont font(QString::fromUtf8(iconFontPath.data(), qsizetype(iconFontPath.size())),
                        look->iconPixelSize(size));
    ASSERT_TRUE(font.isValid());
    for (const char* name : {"magnifyingglass", "trash.fill", "doc.fill", "folder", "checkmark", "square.stack.3d.up.fill"}) {
        const QList<quint32> indexes = font.glyphIndexesForString(look->glyph(QString::fromLatin1(name)));
        // One name must give exactly one glyph. An empty list would also make first() below
        // invalid.
        ASSERT_EQ(indexes.size(), 1) << name;
        const QRectF ink = font.pathForGlyph(indexes.first()).boundingRect();
        const double longer = std::max(ink.width(), ink.height());
        EXPECT_GE(longer, 0.85 * size) << name;
        EXPECT_LE(longer, 1.05 * size) << name;
    }
}

// Every weight the views ask for resolves to a face the font files really hold, never a synthesised one.
TEST(LookFontsTest, LabelsUseInterAndTheRoundedDesignQuicksand) {
    // The application font is set by registerLookFonts in main, before the tests run.
    EXPECT_EQ(QFontInfo(QGuiApplication::font()).family(), QStringLiteral("Inter"));
    Look* look = Look::instance();
    struct Case {
        QFont font;
        const char* family;
        const char* style;
    };
    // The rounded design has no semi-bold face here, so DemiBold resolves to Bold. Its medium
    // weight is a family of its own, Quicksand Medium, whose style is called Regular.
    const Case cases[] = {
        {look->textFont(14, QFont::DemiBold), "Inter", "Semi Bold"},
        {look->textFont(13, QFont::Medium), "Inter", "Medium"},
        {look->textFont(22, QFont::Bold), "Inter", "Bold"},
        {look->roundedFont(17, QFont::DemiBold), "Quicksand", "Bold"},
        {look->roundedFont(13, QFont::Bold), "Quicksand", "Bold"},
        {look->roundedFont(11, QFont::Medium), "Quicksand Medium", "Regular"},
    };
    for (const Case& c : cases) {
        // QRawFont names the face that was really chosen, whereas a QFont would just repeat what
        // was asked for.
        const QRawFont raw = QRawFont::fromFont(c.font);
        EXPECT_EQ(raw.familyName(), QString::fromLatin1(c.family)) << c.family << " " << c.style;
        EXPECT_EQ(raw.styleName(), QString::fromLatin1(c.style)) << c.family << " " << c.style;
    }
}

// The type scale's roles keep half-pixel sizes (an item's title is 14.5, a group's 15) and their faces.
TEST(LookFontsTest, TypeScaleRolesKeepTheirSizeAndFace) {
    const TypeScale* fonts = Look::instance()->fonts();
    struct Case {
        const char* role;
        const char* family;
        const char* style;
        double pixelSize;
    };
    const Case cases[] = {
        {"itemTitle", "Quicksand", "Bold", 14.5},
        {"heading", "Quicksand", "Bold", 15},
        {"heroSubtitle", "Quicksand Medium", "Regular", 15},
        {"reviewItemTitle", "Quicksand", "Regular", 13.5},
        {"caption", "Inter", "Regular", 11.5},
        {"caption2Bold", "Inter", "Semi Bold", 10.5},
        {"compactCaption", "Inter", "Regular", 11},
        {"sectionLabel", "Inter", "Semi Bold", 11},
    };
    for (const Case& c : cases) {
        // The role is read by its property name, the way a QML binding reads it.
        const QFont font = fonts->property(c.role).value<QFont>();
        const QRawFont raw = QRawFont::fromFont(font);
        EXPECT_EQ(raw.familyName(), QString::fromLatin1(c.family)) << c.role;
        EXPECT_EQ(raw.styleName(), QString::fromLatin1(c.style)) << c.role;
        // A fractional size is asked for in points at 96 dots per inch; Qt Quick draws it at that size.
        const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
        // QFont keeps pixel sizes as whole numbers, so 14.5 pixels travel as 10.875 points, and
        // 10.875 * 96 / 72 gives 14.5 back. pixelSize() is -1 for a font sized in points, which
        // selects that branch above.
        EXPECT_DOUBLE_EQ(pixels, c.pixelSize) << c.role;
    }
}

TEST(LookTest, UnknownThemeNamesFallBackToLavender) {
    Look* look = Look::instance();
    // Starting from another theme makes the fallback below a real change of palette, whatever
    // theme was set before.
    look->setTheme(QStringLiteral("Mint Cream"));
    EXPECT_EQ(look->theme(), QStringLiteral("Mint Cream"));
    EXPECT_EQ(look->palette()->accent(), QColor(0x6C, 0xCF, 0xAE));
    // The spy is created after the first change, so it counts just the switch back to lavender.
    QSignalSpy paletteChanges(look->palette(), &LookPalette::changed);
    // The leading space makes the name unknown: names are matched exactly, not trimmed.
    look->setTheme(QStringLiteral(" Mint Cream"));
    EXPECT_EQ(look->theme(), QStringLiteral("Lavender Haze"));
    EXPECT_EQ(look->palette()->surface(), QColor(0xFB, 0xF9, 0xFF));
    EXPECT_EQ(look->palette()->mesh().size(), 9);
    EXPECT_EQ(paletteChanges.count(), 1);
    look->setTheme(QString());
    EXPECT_EQ(paletteChanges.count(), 1);  // already lavender: nothing to announce
}

// A kind reaches the views as its typed value or its raw value; both give the same facts, and a name
// that is no raw value (another case, a title) gives none.
TEST(KindsTest, OnePlaceAnswersEveryQuestionAboutAKind) {
    const Kinds kinds;
    const QVariant similar = QVariant::fromValue(ItemKind::similar);
    EXPECT_EQ(kinds.deep(similar), QColor(0xBA, 0x80, 0xEC));
    EXPECT_TRUE(kinds.isEstimated(similar));
    // The same kind as its raw string and as the plain integer that QML passes for an enum value.
    for (const QVariant& same : {QVariant(QStringLiteral("similar")), QVariant(int(ItemKind::similar))}) {
        EXPECT_EQ(kinds.kind(same), int(ItemKind::similar));
        EXPECT_EQ(kinds.deep(same), kinds.deep(similar));
        EXPECT_EQ(kinds.title(same), QStringLiteral("Similar Shots"));
    }

    const QVariant caches(QStringLiteral("caches"));
    EXPECT_EQ(kinds.kind(caches), int(ItemKind::caches));
    EXPECT_EQ(kinds.light(caches), QColor(0xCD, 0xBE, 0xFF));
    EXPECT_TRUE(kinds.isGrouped(caches));
    EXPECT_FALSE(kinds.isCopyKind(caches));

    const QVariant mail(QStringLiteral("mail"));
    EXPECT_EQ(kinds.symbol(mail), QStringLiteral("paperclip"));
    EXPECT_EQ(kinds.title(mail), QStringLiteral("Mail Attachments"));
    EXPECT_EQ(kinds.blurb(mail),
              QStringLiteral("Attachments Mail saved when you opened them. The originals stay in your mail."));
    EXPECT_EQ(kinds.title(QStringLiteral("installers")), QStringLiteral("Installers & Archives"));
    EXPECT_FALSE(kinds.isEstimated(QStringLiteral("large")));
    for (const char* raw : {"duplicates", "versions"}) {
        EXPECT_TRUE(kinds.isCopyKind(QString::fromLatin1(raw))) << raw;
        EXPECT_TRUE(kinds.isGrouped(QString::fromLatin1(raw))) << raw;
    }

    // Raw names are case-sensitive and titles are not accepted. 15, -1 and an invalid variant
    // stand for values outside the enum; each gives -1, a fully transparent colour and an empty
    // title instead of another kind's facts.
    for (const QVariant& unknown : {QVariant(QStringLiteral("Caches")), QVariant(QStringLiteral("Mail Attachments")),
                                    QVariant(15), QVariant(-1), QVariant()}) {
        EXPECT_EQ(kinds.kind(unknown), -1) << unknown.toString().toStdString();
        EXPECT_EQ(kinds.deep(unknown).alpha(), 0);
        EXPECT_TRUE(kinds.title(unknown).isEmpty());
        EXPECT_FALSE(kinds.isGrouped(unknown));
    }
}

TEST(LookTest, ByteCounts) {
    Look* look = Look::instance();
    EXPECT_EQ(look->byteCount(1'500'000, true), QStringLiteral("\u2248 1.5 MB"));
    // QML numbers are doubles, so NaN can arrive here. It is shown as zero, not converted to an
    // integer, which C++ leaves undefined for NaN.
    EXPECT_EQ(look->byteCount(std::nan(""), false), QStringLiteral("Zero KB"));
}

// The answer is the text a command prints, hence the newline. Anything but a plain false,
// including an error message, an empty answer or a quoted value, leaves motion on.
TEST(AccessibilitySettingsTest, OnlyAnAnimationsOffAnswerMeansReduceMotion) {
    EXPECT_TRUE(AccessibilitySettings::desktopAnswerMeansReduceMotion("false\n"));
    for (const char* answer : {"true\n", "", "No such key", "'false'"})
        EXPECT_FALSE(AccessibilitySettings::desktopAnswerMeansReduceMotion(answer)) << answer;
}

// Declared here because the portal tests use it before its definition, which stands with the scene
// helpers.
void settle(int milliseconds);

TEST(AccessibilitySettingsTest, PortalSettingsThatMeanReduceMotionOrTransparency) {
    const QString gnome = QStringLiteral("org.gnome.desktop.interface");
    const QString kde = QStringLiteral("org.kde.kdeglobals.KDE");
    const QString appearance = QStringLiteral("org.freedesktop.appearance");
    struct Case {
        QString group;
        const char* key;
        QVariant value;
        // An empty optional means that the setting says nothing about the matter, which differs
        // from false, an explicit answer that the effect is wanted.
        std::optional<bool> motion;
        std::optional<bool> transparency;
    };
    // A value may arrive wrapped in another D-Bus variant and is unwrapped first. The type counts
    // as well: the string "false" is no answer for a boolean key. For KDE a duration factor of
    // exactly 0 means reduced motion, while 0.5 just means faster animations.
    const Case cases[] = {
        {gnome, "enable-animations", false, true, std::nullopt},
        {gnome, "enable-animations", true, false, std::nullopt},
        {gnome, "enable-animations", QVariant::fromValue(QDBusVariant(false)), true, std::nullopt},
        {gnome, "enable-animations", QStringLiteral("false"), std::nullopt, std::nullopt},
        {gnome, "gtk-theme", false, std::nullopt, std::nullopt},
        {kde, "AnimationDurationFactor", 0.0, true, std::nullopt},
        {kde, "AnimationDurationFactor", 0.5, false, std::nullopt},
        {appearance, "contrast", 1u, std::nullopt, true},
        {appearance, "contrast", 0u, std::nullopt, false},
        {appearance, "color-scheme", 1u, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(AccessibilitySettings::reduceMotionFromSetting(c.group, key, c.value), c.motion) << c.key;
        EXPECT_EQ(AccessibilitySettings::reduceTransparencyFromSetting(c.group, key, c.value), c.transparency) << c.key;
    }
}

// The desktop's settings portal, as GNOME or KDE run it, on a bus of the test's own.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // The settings on offer, keyed as group/key, for example org.freedesktop.appearance/contrast.
    QVariantMap values;

public slots:
    // The slot's name is the method's name on the bus, so its capital letter and its two string
    // arguments have to stay as they are.
    QDBusVariant Read(const QString& group, const QString& key) {
        if (!values.contains(group + QLatin1Char('/') + key)) {
            // The error reply comes from QDBusContext and replaces the normal one, so the empty
            // value returned next is not sent to the caller.
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such setting"));
            return {};
        }
        // The portal wraps the value twice.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(values.value(group + QLatin1Char('/') + key))));
    }

signals:
    // Emitting this puts it on the bus, because the test registers the object with
    // ExportAllSignals.
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);
};

// Runs the event loop until the condition holds or the time is up. The fake portal and its client
// share this thread, so blocking here instead would stop both of them. The condition is tested
// once more at the end, so a change made by the last round of events still counts.
bool waitFor(const std::function<bool()>& condition, int milliseconds = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

// Gives each test a private message bus: SetUp starts a dbus-daemon and reads its address, and the
// tests then connect to that address under names that TearDown closes. The desktop's own portal is
// therefore out of reach, and without dbus-daemon the tests are skipped.
class PortalTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) GTEST_SKIP() << "no dbus-daemon";
        // --nofork keeps the daemon as this process's child, so that kill() in TearDown reaches
        // it. --print-address=1 writes the bus address to standard output, where it is read below.
        daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                     QStringLiteral("--print-address=1")});
        ASSERT_TRUE(daemon.waitForStarted());
        // The daemon prints its address some time after it has started, so wait for a complete
        // line before reading.
        ASSERT_TRUE(waitFor([this] { return daemon.canReadLine(); }));
        address = QString::fromUtf8(daemon.readLine().trimmed());
    }
    void TearDown() override {
        // Qt keeps bus connections by name for the whole process. Without this the next test
        // asking for portal-client would get the connection to the dead bus of the previous one.
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
        QDBusConnection::disconnectFromBus(QStringLiteral("portal-client"));
        daemon.kill();
        daemon.waitForFinished();
    }

    QProcess daemon;
    QString address;
};

TEST_F(PortalTest, FollowsTheDesktopWhileRunning) {
    FakePortal portal;
    // Both values ask for less: animations are off and contrast is raised, so the two settings
    // must turn on from the first reading alone.
    portal.values = {{QStringLiteral("org.gnome.desktop.interface/enable-animations"), false},
                     {QStringLiteral("org.freedesktop.appearance/contrast"), 1u}};
    // The portal and the client use separate connections, so the calls and signals between them
    // pass through the bus.
    QDBusConnection portalBus = QDBusConnection::connectToBus(address, QStringLiteral("fake-portal"));
    ASSERT_TRUE(portalBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                         QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    // The service name is claimed after the object is registered, so nobody can find the service
    // while it has nothing to answer with.
    ASSERT_TRUE(portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    AccessibilitySettings settings(nullptr);
    settings.followPortal(QDBusConnection::connectToBus(address, QStringLiteral("portal-client")));
    EXPECT_TRUE(waitFor([&] { return settings.reduceMotion() && settings.reduceTransparency(); }));
    // Animations turned back on in the desktop's settings while the application runs.
    emit portal.SettingChanged(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"),
                               QDBusVariant(true));
    EXPECT_TRUE(waitFor([&] { return !settings.reduceMotion(); }));
    // A value set directly is not overridden afterwards.
    settings.setReduceTransparency(false);
    emit portal.SettingChanged(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("contrast"), QDBusVariant(1u));
    // A change that must not happen cannot be waited for, so the signal gets a fixed time to
    // arrive.
    settle(200);
    EXPECT_FALSE(settings.reduceTransparency());
}

TEST_F(PortalTest, WithoutAPortalNothingChangesAndNothingWaits) {
    AccessibilitySettings settings(nullptr);
    QSignalSpy motion(&settings, &AccessibilitySettings::reduceMotionChanged);
    QSignalSpy transparency(&settings, &AccessibilitySettings::reduceTransparencyChanged);
    QElapsedTimer clock;
    clock.start();
    settings.followPortal(QDBusConnection::connectToBus(address, QStringLiteral("portal-client")));
    // followPortal has to return without waiting for a reply, since it would otherwise hold up the
    // application's start on desktops that have no portal.
    EXPECT_LT(clock.elapsed(), 500);
    settle(300);
    EXPECT_FALSE(settings.reduceTransparency());
    EXPECT_EQ(transparency.count(), 0);
    EXPECT_LE(motion.count(), 1);  // at most what GNOME's settings tool says, where it is installed
}

// Works on the shared instance, so it first sets both values to false, which makes the later calls
// real changes, and puts them back to false at the end for the tests that follow.
TEST(AccessibilitySettingsTest, ValuesSetDirectlyStickAndAnnounceChangesOnce) {
    AccessibilitySettings* settings = AccessibilitySettings::instance();
    settings->setReduceMotion(false);
    settings->setReduceTransparency(false);
    QSignalSpy motion(settings, &AccessibilitySettings::reduceMotionChanged);
    QSignalSpy transparency(settings, &AccessibilitySettings::reduceTransparencyChanged);
    settings->setReduceMotion(true);
    settings->setReduceMotion(true);
    settings->setReduceTransparency(true);
    EXPECT_TRUE(settings->reduceMotion());
    EXPECT_TRUE(settings->reduceTransparency());
    EXPECT_EQ(motion.count(), 1);
    EXPECT_EQ(transparency.count(), 1);
    // A late desktop answer does not override what was set.
    QCoreApplication::processEvents();
    EXPECT_TRUE(settings->reduceMotion());
    settings->setReduceMotion(false);
    settings->setReduceTransparency(false);
}

TEST(SpringTest, SettlesAtOneWithinItsDuration) {
    const SpringCurve reveal = springCurve(1.1, 0.85);
    // The curve is a list of Bezier segments of six numbers: two control points and an end point,
    // each as x and y. The last two numbers are thus the curve's end, which must be exactly (1, 1)
    // for the animated value to land on its target.
    ASSERT_EQ(reveal.bezier.size() % 6, 0u);
    EXPECT_LE(reveal.bezier.size() / 6, 10u);  // Qt's spline easing holds at most ten segments
    EXPECT_EQ(reveal.bezier[reveal.bezier.size() - 2], 1.0);
    EXPECT_EQ(reveal.bezier.back(), 1.0);
    EXPECT_GT(reveal.durationMs, 1000);
    EXPECT_LT(reveal.durationMs, 2500);
    // Slightly under-damped: it overshoots 1 a little on the way.
    double highest = 0;
    // Index 5 is the y of the first segment's end point, and steps of 6 reach the others. Control
    // points are left out, as the curve need not pass through them.
    for (std::size_t i = 5; i < reveal.bezier.size(); i += 6) highest = std::max(highest, reveal.bezier[i]);
    EXPECT_GT(highest, 1.0);
    EXPECT_LT(highest, 1.02);
    // A quicker spring settles sooner; no response means no motion.
    EXPECT_LT(springCurve(0.22, 0.85).durationMs, reveal.durationMs);
    EXPECT_EQ(springCurve(0, 0.85).durationMs, 0);
}

// Compares class names up the whole inheritance chain. A type defined in QML has a generated class
// name of its own, so the Qt Quick class it builds on is found among its superclasses.
bool inherits(const QObject* object, const char* className) {
    for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass())
        if (qstrcmp(meta->className(), className) == 0) return true;
    return false;
}

// The timers and animations that are running anywhere in the scene, one line each.
std::string runningClocks(const QObject* root) {
    QStringList running;
    // findChildren follows object ownership through all levels; the root itself is not part of the
    // result.
    for (const QObject* object : root->findChildren<QObject*>()) {
        const bool clock = inherits(object, "QQmlTimer") || inherits(object, "QQuickAbstractAnimation") ||
                           inherits(object, "QQuickFrameAnimation") ||
                           QByteArray(object->metaObject()->className()).startsWith("GridClock");
        const bool spring = inherits(object, "sparvel::SpringFollower");
        if (!(clock || spring)) continue;
        // The follower reports its activity as moving, the timers and animations as running.
        if (!object->property(clock ? "running" : "moving").toBool()) continue;
        const QObject* owner = object->parent();
        running << QStringLiteral("%1 in %2").arg(QString::fromLatin1(object->metaObject()->className()),
                                                 owner ? QString::fromLatin1(owner->metaObject()->className()) : QString());
        // Tells apart several animations of one class when a test fails. Both values are empty for
        // objects without these properties.
        running.back() += QStringLiteral(" (%1 of %2)").arg(object->property("property").toString(),
                                                            object->property("duration").toString());
    }
    // An empty string means that the scene is at rest. Lines are joined, not ended, by a newline,
    // so a single running clock gives a text without one, which the reduced-motion test relies on.
    return running.join(QLatin1Char('\n')).toStdString();
}

// Processes events for the full time given, unlike waitFor, which stops as soon as its condition
// holds.
void settle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Every component on screen at once, as a screen would hold them.
constexpr const char* sceneSource = R"(
import QtQuick
import Sparvel.Look
Item {
    width: 800; height: 500  // the orb sits away from the pointer's resting place at the corner
    property alias orb: orb
    property bool badgeHovered: false
    property bool pillPressed: false
    AmbientBackground { anchors.fill: parent; animated: false }
    GlassCard {
        x: 300
        radius: 20
        padding: 12
        Row {
            IconBadge { symbol: "trash.fill"; light: "white"; deep: "gray"; size: 38; rowHovered: badgeHovered }
            PillButton { text: "Go"; down: pillPressed ? true : undefined }
            SelectionCheck { isOn: !pillPressed }
        }
    }
    HeroOrb { id: orb; x: 500; y: 200; phase: ReviewModel.Phase.idle; segments: [{ kind: "caches", bytes: 10, count: 1 }]; total: 10 }
}
)";

// Loads the scene into a shown window for each test, with reduced motion off at the start. Tests
// change the scene by setting properties on its root or its orb and then ask runningClocks what is
// moving.
class IdleSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings object is shared by the whole process, so this must not depend on what an
        // earlier test left. It comes before the scene is created, which reads it.
        AccessibilitySettings::instance()->setReduceMotion(false);
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        // A local address: the scene imports only modules, so nothing is read from it.
        component.setData(sceneSource, QUrl::fromLocalFile(QStringLiteral("/nonexistent/IdleScene.qml")));
        // If loading fails, create() gives null and the cast keeps it null; the check below then
        // reports the component's errors.
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        // This sets just the visual parent, so the item appears in the window while the unique_ptr
        // goes on owning it.
        root->setParentItem(window.contentItem());
        window.resize(800, 500);
        window.show();
    }

    QQmlEngine engine;
    QQuickWindow window;
    // Declared last and therefore destroyed first, while the window it is shown in and the engine
    // that made it still exist.
    std::unique_ptr<QQuickItem> root;
};

TEST_F(IdleSceneTest, NothingRunsInAnIdleWindow) {
    // Lets anything that runs once at start-up finish before the scene is judged.
    settle(300);
    EXPECT_EQ(runningClocks(root.get()), "");
}

TEST_F(IdleSceneTest, OnlyAScanRunsTheOrbsTimelineAndItStopsAfterwards) {
    QObject* orb = root->property("orb").value<QObject*>();
    orb->setProperty("phase", int(ReviewModel::Phase::scanning));
    settle(100);
    // Shows that runningClocks really sees the orb's timeline; without this the empty results
    // elsewhere could come from a check that finds nothing.
    EXPECT_NE(runningClocks(root.get()), "");
    orb->setProperty("phase", int(ReviewModel::Phase::done));
    // The finished ring grows in for about a second and a half, then everything rests.
    settle(2000);
    EXPECT_EQ(runningClocks(root.get()), "");
}

TEST_F(IdleSceneTest, UnderReduceMotionNoClockRunsAndNoSpringMovesAnything) {
    // Switched on after the scene has loaded, so the components have to follow the setting while
    // they are running.
    AccessibilitySettings::instance()->setReduceMotion(true);
    QObject* orb = root->property("orb").value<QObject*>();
    orb->setProperty("phase", int(ReviewModel::Phase::scanning));
    settle(100);
    EXPECT_EQ(runningClocks(root.get()), "");
    // The pointer over the orb, a finished scan, a pressed pill: all change at once.
    QMetaObject::invokeMethod(orb, "handleHover", Q_ARG(QVariant, 60.0), Q_ARG(QVariant, 40.0));
    orb->setProperty("phase", int(ReviewModel::Phase::done));
    QMetaObject::invokeMethod(orb, "handleTap", Q_ARG(QVariant, 250.0), Q_ARG(QVariant, 130.0));
    root->setProperty("pillPressed", true);
    // No events have been processed since the changes, so an animation started by any of them
    // would still be running and be listed here.
    EXPECT_EQ(runningClocks(root.get()), "");
    // A hovered badge deepens its shadow with its spring (it moves nothing); that spring only.
    root->setProperty("badgeHovered", true);
    const std::string running = runningClocks(root.get());
    // No newline means at most one entry, and the next check rules out an empty text, so together
    // they demand exactly one running spring.
    EXPECT_EQ(std::count(running.begin(), running.end(), '\n'), 0) << running;
    EXPECT_NE(running.find("SpringNumberAnimation"), std::string::npos) << running;
    settle(1000);
    // The reveal reached its end although no clock was allowed to run for it: under reduced motion
    // values jump to their targets. The hovered kind is caches because that single segment fills
    // the whole ring.
    EXPECT_EQ(orb->property("reveal").toDouble(), 1.0);
    EXPECT_EQ(orb->property("hovered").toString(), QStringLiteral("caches"));
    settle(100);
    EXPECT_EQ(runningClocks(root.get()), "");
    AccessibilitySettings::instance()->setReduceMotion(false);
}

}  // namespace
}  // namespace sparvel

int main(int argc, char** argv) {
    // Both variables must be set before the application object exists, because Qt picks its
    // platform plugin while constructing it. They let the tests run without a display or a
    // graphics card.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    // Fonts can be registered only once the application object exists, and the tests on fonts and
    // glyphs expect them to be there already.
    sparvel::registerLookFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "LookTest.moc"
