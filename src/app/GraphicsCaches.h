#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

// The shader caches that the graphics driver (Mesa) and Qt keep in the user's cache folder. A cleaner is
// needed most on a full disk, where those caches fail: Mesa's index cannot grow (the driver dies with
// SIGBUS), and a shader file written there stays empty and is read back as broken on every later start.
namespace sparvel::GraphicsCaches {

// Below this much free room on the cache folder's file system the shader disk caches are turned off. One
// start writes well under a megabyte of shaders (Mesa's index alone is 1.3 MB when first made); the
// margin leaves room for what other programs write meanwhile.
inline constexpr qint64 margin = 64 * 1024 * 1024;

// The bytes the user may still write on the file system that holds `folder`, or on its nearest existing
// parent when the folder is not there yet; none when the file system does not answer.
std::optional<qint64> availableBytes(const QString& folder);

// Turns the driver's and Qt's shader disk caches off for this process. Call before the QGuiApplication
// exists: Qt reads its attribute when the application starts, Mesa its settings when the driver loads.
void turnOff();

// True when `bytes` is a complete shader file as Qt's shader builder stores it (a compressed stream
// behind its 4-byte length); false for an empty, truncated or damaged one.
bool isReadableShaderFile(const QByteArray& bytes);

// Removes every shader file that the Qt Graphical Effects' shader builder left in `applicationCache`
// and that cannot be read, so that the builder makes it again instead of Qt failing on it. Valid files
// stay. Returns how many were removed.
int removeUnreadableShaderFiles(const QString& applicationCache);

// The above for the application: names it (its cache folder follows the name), removes unreadable shader
// files and turns the caches off when the user's cache folder has less than `margin` free. Call once,
// before the QGuiApplication exists.
void prepare();

}  // namespace sparvel::GraphicsCaches
