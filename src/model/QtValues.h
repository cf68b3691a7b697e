#pragma once
#include <QDateTime>
#include <QString>
#include <chrono>
#include <string>
#include <string_view>

#include "Date.h"

// Conversions of the model's plain values into the Qt values QML reads.
namespace sparvel::qt {

inline QString string(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QDateTime dateTime(Date date) {
    auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
}

}  // namespace sparvel::qt
