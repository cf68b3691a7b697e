#pragma once
#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QMetaEnum>
#include <QtQml/qqmlregistration.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sparvel {

// Role names generated from a role enum declared with Q_ENUM: each key's
// name is the role's name in QML.
template <class Role>
QHash<int, QByteArray> roleNamesOf() {
    QHash<int, QByteArray> names;
    const QMetaEnum roles = QMetaEnum::fromType<Role>();
    for (int i = 0; i < roles.keyCount(); ++i) names.insert(roles.value(i), QByteArray(roles.key(i)));
    return names;
}

// A row's key: its `key` member, or what its `key()` answers where a row reads it from what it views.
template <class Row>
std::string_view keyOf(const Row& row) {
    if constexpr (requires { row.key(); }) return row.key();
    else return row.key;
}

// A list model whose rows carry a unique string key. New contents replace
// the rows by key: rows that stay keep their place (a view keeps their
// delegates and its scroll position), rows that go are removed, new rows are
// inserted, and every row that stays is announced as changed. Only when the
// rows that stay come in another order, or the change would take more than
// maxRunsToMove runs of removals and insertions, is the model reset.
class KeyedListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    // The number of rows shown.
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    int count() const { return rowCount(); }

signals:
    void countChanged();

protected:
    // More runs of removed and inserted rows than this replace the rows with one reset.
    static constexpr size_t maxRunsToMove = 256;

    // Row must have a `key` member, or a `key()` function, that reads as a std::string_view.
    template <class Row>
    void replaceRows(std::vector<Row>& rows, std::vector<Row> next);
    // The same for rows that also carry an `order` number that names the same
    // row in both lists and ascends in each (both are filters of one list):
    // rows are matched by walking both lists, with no hashing of keys.
    template <class Row>
    void replaceRowsInOrder(std::vector<Row>& rows, std::vector<Row> next);

    // Announces a change of `role` (all roles when empty) for each run of rows in `changed`.
    void announceRows(const std::vector<bool>& changed, const QList<int>& roles);

private:
    static constexpr size_t noMatch = static_cast<size_t>(-1);

    // Fills an empty list or empties one; false when both have rows.
    template <class Row>
    bool replaceWhole(std::vector<Row>& rows, std::vector<Row>& next);
    // Replaces the rows, given for each old row the index of the new row with its key (noMatch when it goes).
    template <class Row>
    void replaceMatched(std::vector<Row>& rows, std::vector<Row> next, const std::vector<size_t>& match);
};

template <class Row>
bool KeyedListModel::replaceWhole(std::vector<Row>& rows, std::vector<Row>& next) {
    if (!rows.empty() && !next.empty()) return false;
    if (rows.empty() && next.empty()) return true;
    if (rows.empty()) beginInsertRows({}, 0, static_cast<int>(next.size()) - 1);
    else beginRemoveRows({}, 0, static_cast<int>(rows.size()) - 1);
    const bool inserting = rows.empty();
    rows = std::move(next);
    if (inserting) endInsertRows();
    else endRemoveRows();
    emit countChanged();
    return true;
}

template <class Row>
void KeyedListModel::replaceRowsInOrder(std::vector<Row>& rows, std::vector<Row> next) {
    if (replaceWhole(rows, next)) return;
    std::vector<size_t> match(rows.size(), noMatch);
    size_t j = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        while (j < next.size() && next[j].order < rows[i].order) ++j;
        if (j < next.size() && next[j].order == rows[i].order) match[i] = j++;
    }
    replaceMatched(rows, std::move(next), match);
}

template <class Row>
void KeyedListModel::replaceRows(std::vector<Row>& rows, std::vector<Row> next) {
    if (replaceWhole(rows, next)) return;
    // Views of the new keys: `next` stays in place until the last lookup.
    std::unordered_map<std::string_view, size_t> nextIndex;
    nextIndex.reserve(next.size());
    for (size_t i = 0; i < next.size(); ++i) nextIndex.emplace(keyOf(next[i]), i);
    std::vector<size_t> match(rows.size(), noMatch);
    for (size_t i = 0; i < rows.size(); ++i)
        if (auto found = nextIndex.find(keyOf(rows[i])); found != nextIndex.end()) match[i] = found->second;
    replaceMatched(rows, std::move(next), match);
}

template <class Row>
void KeyedListModel::replaceMatched(std::vector<Row>& rows, std::vector<Row> next, const std::vector<size_t>& match) {
    const int before = static_cast<int>(rows.size());
    // The rows that stay must come in the same order in both lists.
    std::vector<size_t> staying;
    for (size_t index : match)
        if (index != noMatch) staying.push_back(index);
    bool sameOrder = true;
    for (size_t i = 1; i < staying.size() && sameOrder; ++i) sameOrder = staying[i - 1] < staying[i];
    // Each run of removed or inserted rows moves every row below it; past a few
    // hundred runs (a search cleared over a long list) one reset is far
    // cheaper, and a view makes again only the rows it shows.
    size_t runs = 0;
    std::vector<bool> kept(next.size(), false);  // the new row is one that stays
    if (sameOrder) {
        for (size_t index : staying) kept[index] = true;
        bool inRun = false;
        for (size_t index : match) {
            bool goes = index == noMatch;
            runs += goes && !inRun;
            inRun = goes;
        }
        inRun = false;
        for (size_t i = 0; i < next.size(); ++i) {
            runs += !kept[i] && !inRun;
            inRun = !kept[i];
        }
    }
    if (!sameOrder || runs > maxRunsToMove) {
        beginResetModel();
        rows = std::move(next);
        endResetModel();
        if (before != static_cast<int>(rows.size())) emit countChanged();
        return;
    }

    // Rows that stay take their new contents first, so nothing reads a row's old contents after this.
    std::vector<bool> stays(rows.size(), false);
    for (size_t i = 0; i < rows.size(); ++i)
        if (match[i] != noMatch) {
            rows[i] = next[match[i]];
            stays[i] = true;
        }
    // Removals, from the bottom up, one run at a time.
    for (int end = static_cast<int>(rows.size()); end > 0;) {
        if (stays[static_cast<size_t>(end - 1)]) {
            --end;
            continue;
        }
        int start = end - 1;
        while (start > 0 && !stays[static_cast<size_t>(start - 1)]) --start;
        beginRemoveRows({}, start, end - 1);
        rows.erase(rows.begin() + start, rows.begin() + end);
        endRemoveRows();
        end = start;
    }
    // Insertions, from the top down, one run at a time.
    for (size_t i = 0; i < next.size();) {
        if (kept[i]) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < next.size() && !kept[end]) ++end;
        beginInsertRows({}, static_cast<int>(i), static_cast<int>(end - 1));
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(i), next.begin() + static_cast<std::ptrdiff_t>(i),
                    next.begin() + static_cast<std::ptrdiff_t>(end));
        endInsertRows();
        i = end;
    }
    if (!rows.empty() && !staying.empty()) emit dataChanged(index(0), index(static_cast<int>(rows.size()) - 1));
    if (before != static_cast<int>(rows.size())) emit countChanged();
}

}  // namespace sparvel
