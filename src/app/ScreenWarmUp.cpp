#include "ScreenWarmUp.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlIncubator>
#include <QQuickItem>
#include <QQuickWindow>
#include <chrono>
#include <functional>
#include <string>

#include "ReviewModel.h"

namespace sparvel {
namespace {

const QUrl kindScreenUrl(QStringLiteral("qrc:/Sparvel/Screens/KindScreen.qml"));

// Frames to draw a screen in before it goes: the first may already have been under way when it came.
constexpr int framesShown = 2;

ItemRef sampleItem(ItemKind kind, const std::string& folder, const std::string& name, int64_t bytes) {
    ReviewItem item;
    item.id = folder + "/" + name;
    item.kind = kind;
    item.title = name;
    item.detail = folder;
    item.bytes = bytes;
    item.date = std::chrono::system_clock::now() - std::chrono::hours(24 * 400);
    item.source = DemoSource{item.id};
    return share(std::move(item));
}

// A kind that lists item rows (older files) and one that lists group rows (app caches), a few of each:
// every component and face the rows use, without one object per item of a real result.
void fillSample(ReviewModel& model) {
    ReviewItemList items;
    for (int i = 0; i < 3; ++i)
        items.push_back(sampleItem(ItemKind::old, "/sample/Documents", "Report " + std::to_string(i) + ".pdf",
                                   1'200'000 + i));
    ItemGroup group{"/sample/.cache/org.example.App", ItemKind::caches, "Example", {}, 0};
    for (int i = 0; i < 2; ++i) {
        group.items.push_back(sampleItem(ItemKind::caches, group.id, "data_" + std::to_string(i), 40'000));
        group.bytes += group.items.back()->bytes;
        items.push_back(group.items.back());
    }
    model.publish({{ItemKind::caches, {group}}}, std::move(items));
}

class ScreenIncubator : public QQmlIncubator {
public:
    explicit ScreenIncubator(std::function<void(Status)> changed)
        : QQmlIncubator(Asynchronous), changed_(std::move(changed)) {}

protected:
    void statusChanged(Status status) override { changed_(status); }

private:
    std::function<void(Status)> changed_;
};

}  // namespace

ScreenWarmUp* ScreenWarmUp::start(QQuickWindow* window, QQmlEngine* engine) { return new ScreenWarmUp(window, engine); }

ScreenWarmUp::ScreenWarmUp(QQuickWindow* window, QQmlEngine* engine)
    : QObject(window), window_(window), engine_(engine), kindsLeft_{QStringLiteral("old"), QStringLiteral("caches")} {
    // Objects made a little at a time need the window to hand them its idle time between frames.
    if (!engine_->incubationController()) engine_->setIncubationController(window_->incubationController());
    connect(window_, &QQuickWindow::frameSwapped, this, &ScreenWarmUp::begin,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

// The sample model is a child, deleted after this body: what was made from it goes first, so none of its
// bindings reads a model that is already gone (a window closed during the warm-up).
ScreenWarmUp::~ScreenWarmUp() {
    incubator_.reset();  // a screen still being made is deleted with its incubation
    delete made_;
}

void ScreenWarmUp::begin() {
    sampleModel_ = new ReviewModel(this);
    fillSample(*sampleModel_);
    component_ = new QQmlComponent(engine_, kindScreenUrl, QQmlComponent::Asynchronous, this);
    if (!component_->isLoading()) return buildNext();
    connect(component_, &QQmlComponent::statusChanged, this, &ScreenWarmUp::buildNext, Qt::QueuedConnection);
}

void ScreenWarmUp::buildNext() {
    delete made_;
    if (!component_->isReady()) return finish(false);
    if (kindsLeft_.isEmpty()) return finish(true);
    // Each step runs from the event loop, never inside the incubator's own call.
    incubator_ = std::make_unique<ScreenIncubator>([this](QQmlIncubator::Status status) {
        if (status == QQmlIncubator::Ready) {
            // Ours from here: a finished incubation no longer deletes what it made.
            made_ = incubator_->object();
            QMetaObject::invokeMethod(this, [this] { showBesideTheWindow(made_); }, Qt::QueuedConnection);
        } else if (status == QQmlIncubator::Error)
            QMetaObject::invokeMethod(this, [this] { finish(false); }, Qt::QueuedConnection);
    });
    incubator_->setInitialProperties({{QStringLiteral("reviewModel"), QVariant::fromValue<QObject*>(sampleModel_)},
                                      {QStringLiteral("kind"), kindsLeft_.takeFirst()}});
    component_->create(*incubator_, engine_->rootContext());
}

void ScreenWarmUp::showBesideTheWindow(QObject* made) {
    auto* screen = qobject_cast<QQuickItem*>(made);
    if (!screen) {
        delete made;
        return finish(false);
    }
    screen->setParent(this);
    // Drawn just right of the window's edge: the renderer builds everything, the window shows none of it.
    // It takes the size of the place where kind screens are shown, so the images painted for its colour
    // field and cards are the ones the first real screen asks for.
    const auto* place = window_->contentItem()->findChild<QQuickItem*>(QStringLiteral("kindContent"));
    screen->setSize(place && !place->size().isEmpty() ? place->size() : QSizeF(window_->size()));
    screen->setPosition(QPointF(window_->width(), 0));
    screen->setParentItem(window_->contentItem());
    auto frames = std::make_shared<int>(0);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(
        window_, &QQuickWindow::frameSwapped, this,
        [this, frames, connection] {
            // A frame queued before the disconnect still arrives: the screen has already gone.
            if (*frames >= framesShown) return;
            if (++*frames < framesShown) return window_->update();
            disconnect(*connection);
            buildNext();
        },
        Qt::QueuedConnection);
    window_->update();
}

void ScreenWarmUp::finish(bool built) {
    if (done_) return;
    done_ = true;
    delete made_;
    if (sampleModel_) sampleModel_->deleteLater();
    sampleModel_ = nullptr;
    emit finished(built);
}

}  // namespace sparvel
