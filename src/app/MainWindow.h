#pragma once

class QQmlApplicationEngine;
class QQuickWindow;

namespace sparvel {

class ReviewModel;

// Names the application, which places its stored theme and its cache folder. Needs no application object.
void nameApplication();

// Names the application, registers the look's faces and shows sizes in the locale's format. Call once the
// application object exists, before any QML is loaded.
void prepareApplication();

// Loads the main window, showing `model`, into `engine`; the window, or null when it cannot be built. Once
// the window has drawn its first frame, the kind screen is built once beside it (ScreenWarmUp).
QQuickWindow* loadMainWindow(QQmlApplicationEngine& engine, ReviewModel* model);

}  // namespace sparvel
