/*
 * Gives QML one shared object that reads and writes the theme name in QSettings and hands numbers
 * to the shelltext functions, which hold the wording. Counts and sizes arrive as double, the
 * number type of JavaScript, and pass through whole() on the way. The object keeps no copy of the
 * theme: each read asks the settings again.
 */
#include "Shell.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>
#include <QSettings>

#include "ItemKind.h"
#include "ShellText.h"
#include "SystemPlaces.h"

namespace sparvel {
namespace {

const QString themeKey = QStringLiteral("theme");

// Cuts the fraction off, so 2.9 becomes 2; the value must be finite and fit int64_t, or the cast
// is undefined.
int64_t whole(double value) { return static_cast<int64_t>(value); }

}  // namespace

Shell* Shell::instance() {
    static QPointer<Shell> shared;
    // The application object owns the shell and deletes it; the QPointer then reads null instead
    // of dangling.
    if (!shared) shared = new Shell(QCoreApplication::instance());
    return shared;
}

Shell* Shell::create(QQmlEngine*, QJSEngine*) {
    Shell* shell = instance();
    // Without this the QML engine would take the singleton as its own and could delete it under
    // the C++ callers of instance().
    QJSEngine::setObjectOwnership(shell, QJSEngine::CppOwnership);
    return shell;
}

QString Shell::storedTheme() const { return QSettings().value(themeKey).toString(); }

void Shell::setStoredTheme(const QString& raw) {
    // An unchanged value emits nothing, so a binding that writes back what it read cannot loop.
    if (raw == storedTheme()) return;
    QSettings settings;
    settings.setValue(themeKey, raw);
    settings.sync();
    emit storedThemeChanged();
}

QString Shell::localeCount(double count) const { return shelltext::localeCount(whole(count)); }
QString Shell::itemCount(double count) const { return shelltext::itemCount(whole(count)); }
QString Shell::trashAlertMessage(double count) const { return shelltext::trashAlertMessage(whole(count)); }

QString Shell::doneSubtitle(const QString& scopeTitle, double itemCount, double elapsedSeconds) const {
    return shelltext::doneSubtitle(scopeTitle, whole(itemCount), elapsedSeconds);
}

bool Shell::hasUnreadPlaces(bool trashBlocked, double inaccessible, double timedOutFolders,
                            double skippedRoots) const {
    // The fixed false is `stalled`, which shelltext::hasUnreadPlaces does not consult.
    return shelltext::hasUnreadPlaces({trashBlocked, whole(inaccessible), false, whole(timedOutFolders),
                                       whole(skippedRoots)});
}

QString Shell::unreadPlacesMessage(bool trashBlocked, double inaccessible, bool stalled, double timedOutFolders,
                                   double skippedRoots) const {
    return shelltext::unreadPlacesMessage(
        {trashBlocked, whole(inaccessible), stalled, whole(timedOutFolders), whole(skippedRoots)});
}

QString Shell::kindTileLabel(const QString& kind, double bytes, double count) const {
    // A raw value that names no kind is shown as it came.
    auto value = itemKindFromRawValue(kind.toStdString());
    const QString name = value ? QString::fromUtf8(title(*value).data(), qsizetype(title(*value).size())) : kind;
    return shelltext::kindTileLabel(name, whole(bytes), whole(count));
}

// The qualification matters: unqualified, the name would find this method and call itself without
// end.
void Shell::openFullDiskAccessSettings() const { sparvel::openFullDiskAccessSettings(); }

}  // namespace sparvel
