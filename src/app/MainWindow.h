#pragma once

class QQmlApplicationEngine;
class QQuickWindow;

namespace sparvel {

class ReviewModel;

// Window-wide settings that must be made before the application object exists: every window is
// multisampled (4 samples), so curved shapes get smooth edges.
void prepareWindowFormat();

// Names the application (where its stored theme lives) and picks the default text face.
void prepareApplication();

// Loads the main window, showing `model`, into `engine`; the window, or null when it cannot be built.
QQuickWindow* loadMainWindow(QQmlApplicationEngine& engine, ReviewModel* model);

}  // namespace sparvel
