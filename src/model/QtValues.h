#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "Date.h"
#include "ItemKind.h"

// Conversions of the model's plain values into the Qt values QML reads.
namespace sparvel::qt {

inline QString string(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QStringList strings(const std::vector<std::string>& texts) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts) list.append(string(text));
    return list;
}

// Kinds as QML names them: by their raw values.
template <class Kinds>
QStringList kindNames(const Kinds& kinds) {
    QStringList names;
    for (ItemKind kind : kinds) names.append(string(rawValue(kind)));
    return names;
}

inline QDateTime dateTime(Date date) {
    auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
}

}  // namespace sparvel::qt
