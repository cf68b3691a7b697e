/*
 * Joins neighbouring changed rows so that each unbroken run costs one dataChanged signal: flags 0,
 * 1, 1, 0, 1 announce rows 1 to 2, then row 4.
 */
#include "KeyedListModel.h"

namespace sparvel {

void KeyedListModel::announceRows(const std::vector<bool>& changed, const QList<int>& roles) {
    const int rows = static_cast<int>(changed.size());
    for (int start = 0; start < rows;) {
        if (!changed[static_cast<size_t>(start)]) {
            ++start;
            continue;
        }
        int end = start;
        while (end + 1 < rows && changed[static_cast<size_t>(end + 1)]) ++end;
        emit dataChanged(index(start), index(end), roles);
        start = end + 1;
    }
}

}  // namespace sparvel
