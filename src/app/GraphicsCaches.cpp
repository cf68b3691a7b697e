#include "GraphicsCaches.h"

#include <zlib.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QtEndian>
#include <vector>

#include "MainWindow.h"

namespace sparvel::GraphicsCaches {
namespace {

// Qt's shaders are small; a length above this is a damaged header, not a shader.
constexpr quint32 largestShader = 16 * 1024 * 1024;

QString nearestExistingFolder(QString folder) {
    QFileInfo info(folder);
    while (!info.exists() && !info.isRoot() && !info.absolutePath().isEmpty() && info.absolutePath() != folder) {
        folder = info.absolutePath();
        info = QFileInfo(folder);
    }
    return folder;
}

// Where the Qt Graphical Effects keep the shaders they build, one folder per Qt version.
QStringList shaderBuilderFolders(const QString& applicationCache) {
    QStringList folders;
    const QDir cache(applicationCache);
    for (const QString& name : cache.entryList({QStringLiteral("_qt_QGfxShaderBuilder_*")}, QDir::Dirs))
        folders.append(cache.filePath(name));
    return folders;
}

}  // namespace

std::optional<qint64> availableBytes(const QString& folder) {
    const QStorageInfo volume(nearestExistingFolder(folder));
    if (!volume.isValid()) return std::nullopt;
    return volume.bytesAvailable();
}

void turnOff() {
    // Mesa reads both names (the second is the older one).
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    qputenv("MESA_GLSL_CACHE_DISABLE", "true");
    // Qt's program binaries, and from Qt 6.5 on its pipeline cache.
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
    qputenv("QSG_RHI_DISABLE_DISK_CACHE", "1");
}

bool isReadableShaderFile(const QByteArray& bytes) {
    if (bytes.size() <= 4) return false;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const quint32 length = qFromBigEndian<quint32>(data);
    if (length == 0 || length > largestShader) return false;
    std::vector<Bytef> shader(length);
    uLongf produced = length;
    // zlib's own check: a stream cut short or damaged does not end cleanly or fails its checksum.
    const int result = ::uncompress(shader.data(), &produced, data + 4, uLong(bytes.size() - 4));
    return result == Z_OK && produced == length;
}

int removeUnreadableShaderFiles(const QString& applicationCache) {
    int removed = 0;
    for (const QString& folder : shaderBuilderFolders(applicationCache)) {
        const QDir shaders(folder);
        for (const QString& name : shaders.entryList({QStringLiteral("*.qsb")}, QDir::Files)) {
            QFile file(shaders.filePath(name));
            // One that cannot even be opened is left alone: removing it would fail the same way.
            if (!file.open(QIODevice::ReadOnly)) continue;
            const bool readable = isReadableShaderFile(file.readAll());
            file.close();
            if (!readable && file.remove()) ++removed;
        }
    }
    return removed;
}

void prepare() {
    nameApplication();
    removeUnreadableShaderFiles(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    const std::optional<qint64> room =
        availableBytes(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
    if (room && *room < margin) turnOff();
}

}  // namespace sparvel::GraphicsCaches
