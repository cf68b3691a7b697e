#include "LookStartup.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSurfaceFormat>

#include "SymbolTable.h"

namespace sparvel {
namespace {

// Only the weights the views ask for; Quicksand has no semibold, so its bold stands in (see Look.qml users).
constexpr const char* fontFiles[] = {
    "/usr/share/fonts/opentype/inter/Inter-Regular.otf",
    "/usr/share/fonts/opentype/inter/Inter-Medium.otf",
    "/usr/share/fonts/opentype/inter/Inter-SemiBold.otf",
    "/usr/share/fonts/opentype/inter/Inter-Bold.otf",
    "/usr/share/fonts/opentype/inter/Inter-Black.otf",
    "/usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf",
    "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf",
    "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
};

bool addFont(const QString& path) { return QFontDatabase::addApplicationFont(path) >= 0; }

}  // namespace

bool registerLookFonts() {
    bool allRegistered = true;
    for (const char* file : fontFiles) allRegistered = addFont(QString::fromLatin1(file)) && allRegistered;
    allRegistered = addFont(QString::fromUtf8(iconFontPath.data(), qsizetype(iconFontPath.size()))) && allRegistered;
    QFont font(textFontFamily);
    font.setPointSizeF(QGuiApplication::font().pointSizeF());
    QGuiApplication::setFont(font);
    return allRegistered;
}

void setLookSurfaceFormat() {
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSamples(0);
    QSurfaceFormat::setDefaultFormat(format);
    // The user's own setting wins; Mesa reads it when the driver loads.
    if (!qEnvironmentVariableIsSet("LP_NUM_THREADS"))
        qputenv("LP_NUM_THREADS", QByteArray::number(softwareRasteriserThreads));
}

}  // namespace sparvel
