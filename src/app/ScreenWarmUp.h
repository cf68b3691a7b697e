#pragma once
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

class QQmlComponent;
class QQmlEngine;
class QQmlIncubator;
class QQuickWindow;

namespace sparvel {

class ReviewModel;

// Builds the kind screen once with a few rows of each sort, beside the window where nobody sees it, while
// the window is idle after its first frame. The first kind the user opens then finds its components
// compiled, its type faces loaded and its shaders built, and opens as fast as every later one. Nothing
// here holds up the first frame: the component loads and its objects are made a little at a time
// between frames.
class ScreenWarmUp : public QObject {
    Q_OBJECT

public:
    // Starts after `window`'s first frame; goes away with the window.
    static ScreenWarmUp* start(QQuickWindow* window, QQmlEngine* engine);
    ~ScreenWarmUp() override;

    bool isDone() const { return done_; }

signals:
    // Once, at the end: `built` when every screen was made and drawn, false when one could not be made.
    void finished(bool built);

private:
    ScreenWarmUp(QQuickWindow* window, QQmlEngine* engine);
    void begin();
    void buildNext();
    void showBesideTheWindow(QObject* made);
    void finish(bool built);

    QQuickWindow* window_;
    QQmlEngine* engine_;
    ReviewModel* sampleModel_ = nullptr;
    QQmlComponent* component_ = nullptr;  // kept, so the compiled screen stays in the engine's cache
    std::unique_ptr<QQmlIncubator> incubator_;
    QPointer<QObject> made_;  // the screen last made, shown beside the window once it is an item
    QStringList kindsLeft_;
    bool done_ = false;
};

}  // namespace sparvel
