#include "ContinuousWait.h"

#include <QSocketNotifier>
#include <QTimer>
#include <memory>
#include <unistd.h>

#include "ContinuousClock.h"

namespace sparvel {

void waitContinuously(QObject* context, std::chrono::nanoseconds delay, std::function<void()> action) {
    auto timer = std::make_shared<Descriptor>(continuousTimer(delay));
    if (!timer->valid()) {
        // No timer on that clock: the monotonic one is the nearest there is.
        QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(delay), Qt::PreciseTimer, context,
                           std::move(action));
        return;
    }
    // The notifier is the context's child, so it goes with the context; the
    // timer's descriptor closes when the notifier's handler goes.
    auto* notifier = new QSocketNotifier(timer->get(), QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [notifier, timer, action = std::move(action)] {
                         notifier->setEnabled(false);
                         uint64_t expirations = 0;
                         [[maybe_unused]] ssize_t read = ::read(timer->get(), &expirations, sizeof expirations);
                         action();
                         notifier->deleteLater();
                     });
}

}  // namespace sparvel
