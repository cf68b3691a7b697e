#pragma once
#include <QString>

namespace sparvel {

// The look's two type faces: Inter is the system font of every label, Quicksand its rounded design
// (buttons, the orb's total and callout). Both come from Debian (fonts-inter, fonts-quicksand).
inline const QString textFontFamily = QStringLiteral("Inter");
inline const QString roundedFontFamily = QStringLiteral("Quicksand");

// Registers the look's font files (Inter, Quicksand and the icon font) with the application's font
// database and makes Inter the application font. Call once after the QGuiApplication exists and
// before any QML is loaded. Returns false when a face could not be registered; its text then falls
// back to the desktop's font.
bool registerLookFonts();

// Where the CPU draws the window (Mesa's llvmpipe: virtual machines, Xvfb), the threads it draws a frame
// with. Mesa starts one per core; a frame of this window is too little work to share that widely: on 16
// cores a frame cost about 30 ms of CPU over 16 threads against 21 ms on one, and moving the pointer over
// the orb took 1.1-1.6 cores against 0.8-1.0 on two, which still draw a frame well within its time.
inline constexpr int softwareRasteriserThreads = 2;

// Asks every window created afterwards for the surface the look is drawn on: without multisampling.
// The look's shapes smooth their own edges (painted with antialiasing, or in small multisampled
// layers drawn once); a multisampled window would cost software OpenGL (virtual machines, Xvfb) about
// 40 ms of CPU per frame at the default window size. Also draws with `softwareRasteriserThreads` where
// the CPU draws, unless LP_NUM_THREADS is set. Call before the first window is created.
void setLookSurfaceFormat();

}  // namespace sparvel
