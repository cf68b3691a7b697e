/*
 * Checks the Qt list models that present a ReviewModel's items, groups and selection, from C++ and
 * from QML. The fixture publishes a few items with matching groups; a test then attaches a list
 * with setModel, narrows it by kind, group id or query, and compares role data in row order.
 * Signal spies are attached once the list is set up, so their counts cover only later changes and
 * tell row-level updates from full resets. Selection lives in the ReviewModel under item ids, so
 * lists attached to the same model show the same state.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

#include "GroupItemsModel.h"
#include "KindGroupsModel.h"
#include "KindItemsModel.h"
#include "ModelFixture.h"
#include "ReviewModel.h"
#include "ReviewSectionsModel.h"

// Pulls the static QML plugin into the test program. Without this reference the linker could drop
// it, and the import of Sparvel.Model in the last test would fail.
Q_IMPORT_QML_PLUGIN(Sparvel_ModelPlugin)

using namespace sparvel;
using sparvel::testing::demoItem;

namespace {

// Splits the path at its last slash: /h/Logs/app.log gives the title app.log and the detail
// /h/Logs. The id is separate because copies carry dup: before the path, and because one test
// gives two paths the same id. A path without a slash would become both title and detail, since
// npos + 1 wraps to 0.
ReviewItem fileItem(std::string id, std::string path, ItemKind kind, int64_t bytes, int date = 0) {
    ReviewItem item = demoItem(std::move(id), kind, bytes, date);
    item.source = DemoSource{path};
    item.title = path.substr(path.find_last_of('/') + 1);
    item.detail = path.substr(0, path.find_last_of('/'));
    return item;
}

// The closing 0 is the group's byte total, so groups built here carry no size of their own.
ItemGroup groupOf(std::string id, ItemKind kind, std::string name, std::vector<ReviewItem> items) {
    return ItemGroup{std::move(id), kind, std::move(name), shareAll(std::move(items)), 0};
}

// Reads one role from the first row to the last, so comparing the result checks order as well as
// content. The role type comes from the model, which lets KindItemsModel and GroupItemsModel take
// the roles they inherit from ItemListModel.
template <class Model>
QStringList column(const Model& model, typename Model::Role role) {
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.data(model.index(row), static_cast<int>(role)).toString());
    return values;
}

// Two cache folders, a set of three copies and a log, published as a scan does.
struct Published {
    ReviewModel model;
    // Sizes fall from 300 to 100 across the three cache files, which fixes their list order as
    // a.db, b.db, c.db. The tests rely on these being rows 0, 1 and 2.
    ReviewItem slack1 = fileItem("/h/Caches/Slack/a.db", "/h/Caches/Slack/a.db", ItemKind::caches, 300);
    ReviewItem slack2 = fileItem("/h/Caches/Slack/b.db", "/h/Caches/Slack/b.db", ItemKind::caches, 200);
    // The two escapes are the UTF-8 bytes of an e with an acute accent. A hex escape swallows any
    // hex digits that follow it, so the next character must not be one; here it is a slash.
    ReviewItem cafe = fileItem("/h/Caches/Caf\xC3\xA9/c.db", "/h/Caches/Caf\xC3\xA9/c.db", ItemKind::caches, 100);
    // Dates 10, 30 and 20 make the copy in Mail the newest and Copy.pdf the second newest, so date
    // order differs from declaration order.
    ReviewItem copyOld = fileItem("dup:/h/Docs/Report.pdf", "/h/Docs/Report.pdf", ItemKind::duplicates, 50, 10);
    ReviewItem copyNew = fileItem("dup:/h/Mail/Report.pdf", "/h/Mail/Report.pdf", ItemKind::duplicates, 50, 30);
    ReviewItem copyRenamed = fileItem("dup:/h/Docs/Copy.pdf", "/h/Docs/Copy.pdf", ItemKind::duplicates, 50, 20);
    ReviewItem log = fileItem("/h/Logs/app.log", "/h/Logs/app.log", ItemKind::logs, 10);

    std::vector<ReviewItem> all() const { return {slack1, slack2, cafe, copyOld, copyNew, copyRenamed, log}; }

    // Builds the groups for the given items, then hands both to the model. Groups are filled from
    // the fixture's own members, matched by id: an altered copy, such as cafe with 1000 bytes,
    // reaches the flat list while its group still holds the 100-byte original. Items with ids the
    // fixture doesn't know join no group.
    void publish(std::vector<ReviewItem> items) {
        // Holds items by reference, so every call has to come before items is moved away in the
        // last statement.
        auto keep = [&items](std::vector<ReviewItem> group) {
            std::erase_if(group, [&items](const ReviewItem& member) {
                return std::none_of(items.begin(), items.end(),
                                    [&member](const ReviewItem& item) { return item.id == member.id; });
            });
            return group;
        };
        GroupsByKind groups;
        groups[ItemKind::caches] = {groupOf("/h/Caches/Slack", ItemKind::caches, "Slack", keep({slack1, slack2})),
                                    groupOf("/h/Caches/Caf\xC3\xA9", ItemKind::caches, "Caf\xC3\xA9", keep({cafe}))};
        // A folder with none of its files among the items gets no group.
        std::erase_if(groups[ItemKind::caches], [](const ItemGroup& group) { return group.items.empty(); });
        std::vector<ReviewItem> copies = keep({copyOld, copyNew, copyRenamed});
        // A single copy is no set: with only copyOld published, the duplicates kind gets no entry
        // at all.
        if (copies.size() > 1) groups[ItemKind::duplicates] = {groupOf("duplicates:k", ItemKind::duplicates, "Report.pdf", copies)};
        // The subscript above creates the caches entry even if no folder is left in it, so a kind
        // without groups has to be taken out here.
        std::erase_if(groups, [](const auto& entry) { return entry.second.empty(); });
        model.publish(groups, shareAll(std::move(items)));
    }
};

}  // namespace

// A query matches as a substring of the title or the detail, and the list keeps the model's order
// whatever the query is.
TEST(ListModelsTest, KindItemsFollowTheKindAndTheSearchRule) {
    Published p;
    p.publish(p.all());
    KindItemsModel items;
    items.setModel(&p.model);
    items.setKind("caches");
    EXPECT_EQ(column(items, ItemListModel::Role::title), (QStringList{"a.db", "b.db", "c.db"}));
    EXPECT_EQ(items.totalCount(), 3);
    // Compared with the model's own figure instead of a fixed number, so the two cannot drift
    // apart.
    EXPECT_EQ(items.bytes(), p.model.bytesForKind("caches"));

    struct Case {
        QString query;
        QStringList titles;
    };
    const Case cases[] = {
        {"SLACK", {"a.db", "b.db"}},  // detail, ignoring case
        {"cafe", {"c.db"}},           // ignoring diacritics
        {"b.d", {"b.db"}},            // title
        {"nothing", {}},
        {"", {"a.db", "b.db", "c.db"}},  // back to the whole list in model order
    };
    // One list runs through all queries, so each case also tests the step from the previous
    // result, such as refilling from no rows to three.
    for (const Case& c : cases) {
        items.setQuery(c.query);
        EXPECT_EQ(column(items, ItemListModel::Role::title), c.titles) << c.query.toStdString();
        EXPECT_EQ(items.count(), c.titles.size());
        EXPECT_EQ(items.totalCount(), 3);  // the header covers the whole kind
    }
    // The query is empty by now, so it is the unknown kind name that leaves no rows.
    items.setKind("nonsense");
    EXPECT_EQ(items.rowCount(), 0);
}

// A toggle has to reach views as a change of one row and one role. A reset would make them rebuild
// everything.
TEST(ListModelsTest, SelectionChangesOnlyTheRowsConcerned) {
    Published p;
    p.publish(p.all());
    KindItemsModel items;
    items.setModel(&p.model);
    items.setKind("caches");
    QSignalSpy changed(&items, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&items, &QAbstractItemModel::modelReset);
    QSignalSpy state(&items, &ItemListModel::selectionStateChanged);

    // slack2 is the second largest cache file and so sits in row 1.
    p.model.toggle(p.slack2);
    // Asserted, because the next lines index the first recorded signal: its arguments are the
    // first index, the last index and the roles.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 1);
    EXPECT_EQ(changed[0][2].value<QList<int>>(), QList<int>{static_cast<int>(ItemListModel::Role::selected)});
    EXPECT_TRUE(items.data(items.index(1), static_cast<int>(ItemListModel::Role::selected)).toBool());
    EXPECT_EQ(items.selectedCount(), 1);
    EXPECT_FALSE(items.allSelected());
    EXPECT_EQ(state.count(), 1);

    p.model.toggle(p.log);  // another kind: no row of this list changes
    EXPECT_EQ(changed.count(), 1);

    // The log was selected just above, so it shows that selecting and clearing all rows leaves
    // other kinds alone.
    items.setAllSelected(true);
    EXPECT_TRUE(items.allSelected());
    EXPECT_TRUE(p.model.isSelected(p.log.id));  // other kinds stay selected
    items.setAllSelected(false);
    EXPECT_FALSE(items.allSelected());
    EXPECT_TRUE(p.model.isSelected(p.log.id));
    EXPECT_EQ(reset.count(), 0);
}

TEST(ListModelsTest, NewResultsReplaceRowsByID) {
    Published p;
    p.publish(p.all());
    KindItemsModel items;
    items.setModel(&p.model);
    items.setKind("caches");
    QSignalSpy removed(&items, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&items, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&items, &QAbstractItemModel::modelReset);

    std::vector<ReviewItem> without = p.all();
    std::erase_if(without, [&p](const ReviewItem& item) { return item.id == p.slack2.id; });
    p.publish(without);
    EXPECT_EQ(column(items, ItemListModel::Role::title), (QStringList{"a.db", "c.db"}));
    // rowsRemoved carries the parent, the first row and the last row, so argument 1 is the first
    // row removed.
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 1);

    // b.db has to return to row 1 between its neighbours, not to the end of the list.
    p.publish(p.all());
    EXPECT_EQ(column(items, ItemListModel::Role::title), (QStringList{"a.db", "b.db", "c.db"}));
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 1);

    // Items that change places reset the list.
    ReviewItem bigger = p.cafe;
    // 1000 bytes lift c.db above 300 and 200, so rows that stay in the list swap places.
    bigger.bytes = 1000;
    p.publish({p.slack1, p.slack2, bigger});
    EXPECT_EQ(column(items, ItemListModel::Role::title), (QStringList{"c.db", "a.db", "b.db"}));
    // One reset in all: the removal and the insertion before it went row by row.
    EXPECT_EQ(reset.count(), 1);
}

TEST(ListModelsTest, ChangesOfManyScatteredRowsResetTheListOnce) {
    // Every other item matches the query, so narrowing and clearing it move hundreds of runs.
    std::vector<ReviewItem> items;
    // Even numbers get keep and odd ones drop, and the falling size holds the rows in number
    // order. The query keep therefore has to take out 350 separate runs of one row each.
    for (int i = 0; i < 700; ++i) {
        std::string name = (i % 2 ? "drop-" : "keep-") + std::to_string(i);
        items.push_back(fileItem("/h/" + name, "/h/" + name, ItemKind::old, 100'000 - i));
    }
    ReviewModel model;
    model.apply(shareAll(items));
    KindItemsModel list;
    list.setModel(&model);
    list.setKind("old");
    QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);

    list.setQuery("keep");
    EXPECT_EQ(list.rowCount(), 350);
    EXPECT_EQ(list.data(list.index(1), static_cast<int>(ItemListModel::Role::title)).toString(), "keep-2");
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(removed.count(), 0);
    list.setQuery("");
    EXPECT_EQ(list.rowCount(), 700);
    EXPECT_EQ(list.data(list.index(699), static_cast<int>(ItemListModel::Role::title)).toString(), "drop-699");
    EXPECT_EQ(reset.count(), 2);

    // The 55 matches are the even numbers from keep-10 to keep-18 and from keep-100 to keep-198.
    // They leave 56 runs to remove: rows 0 to 9, 19 to 99, 199 to 699 and the single rows between
    // matches.
    list.setQuery("keep-1");  // some fifty runs of removals: still moved row by row
    EXPECT_EQ(reset.count(), 2);
    EXPECT_GT(removed.count(), 0);
}

// Two lists over one model, by kind and by group, must mark the same rows after a publish replaces
// the items with new objects.
TEST(ListModelsTest, RowsFollowTheSelectionAcrossNewResults) {
    Published p;
    p.publish(p.all());
    KindItemsModel items;
    items.setModel(&p.model);
    items.setKind("caches");
    GroupItemsModel group;
    group.setModel(&p.model);
    group.setGroupID("/h/Caches/Slack");
    // Reads the selected role row by row instead of trusting selectedCount, so a mark on the wrong
    // row is caught.
    auto selectedRows = [](const ItemListModel& list) {
        QStringList titles;
        for (int row = 0; row < list.rowCount(); ++row)
            if (list.data(list.index(row), static_cast<int>(ItemListModel::Role::selected)).toBool())
                titles.append(list.data(list.index(row), static_cast<int>(ItemListModel::Role::title)).toString());
        return titles;
    };
    p.model.toggle(p.slack2);
    // New items with the same ids, behind a larger one: every place in the lookup moves.
    std::vector<ReviewItem> again = p.all();
    again.push_back(fileItem("/h/Logs/huge.log", "/h/Logs/huge.log", ItemKind::logs, 5000));
    p.publish(again);
    EXPECT_EQ(selectedRows(items), QStringList{"b.db"});
    EXPECT_EQ(selectedRows(group), QStringList{"b.db"});
    // Toggling by id after the publish shows that ids resolve to the new items.
    p.model.toggleID("/h/Caches/Slack/a.db");
    EXPECT_EQ(selectedRows(items), (QStringList{"a.db", "b.db"}));
    EXPECT_EQ(selectedRows(group), (QStringList{"a.db", "b.db"}));
    // The group has just these two members, so it is complete, while c.db in the kind list is
    // still unselected.
    EXPECT_TRUE(group.allSelected());
    p.model.clearSelection();
    EXPECT_TRUE(selectedRows(items).isEmpty());
    EXPECT_EQ(group.selectedCount(), 0);
}

TEST(ListModelsTest, ItemsThatShareAnIDShareTheirSelection) {
    // The second item with an id stands far behind the first in item order.
    std::vector<ReviewItem> items;
    for (int i = 0; i < 300; ++i) {
        std::string path = "/h/Old/f" + std::to_string(i);
        items.push_back(fileItem(path, path, ItemKind::old, 100'000 - i, i));
    }
    // Same id as the fourth item but another folder. With 10 bytes it sorts last, behind 300 rows.
    items.push_back(fileItem("/h/Old/f3", "/h/Again/f3", ItemKind::old, 10));
    ReviewModel model;
    model.apply(shareAll(items));
    KindItemsModel list;
    list.setModel(&model);
    list.setKind("old");
    // A shared id does not merge rows: both items keep their own.
    ASSERT_EQ(list.rowCount(), 301);
    model.toggleID("/h/Old/f3");
    auto selectedDetails = [&list] {
        QStringList details;
        for (int row = 0; row < list.rowCount(); ++row)
            if (list.data(list.index(row), static_cast<int>(ItemListModel::Role::selected)).toBool())
                details.append(list.data(list.index(row), static_cast<int>(ItemListModel::Role::detail)).toString());
        return details;
    };
    EXPECT_EQ(selectedDetails(), (QStringList{"/h/Old", "/h/Again"}));
    EXPECT_EQ(list.selectedCount(), 2);
    // Leaves 12 rows: f3, f30 to f39 and the second f3.
    list.setQuery("f3");
    EXPECT_EQ(selectedDetails(), (QStringList{"/h/Old", "/h/Again"}));
    // Selects the whole kind although the query shows only 12 rows; the count of 301 after
    // clearing the query proves it.
    list.setAllSelected(true);
    list.setQuery("");
    EXPECT_EQ(list.selectedCount(), 301);
    EXPECT_TRUE(list.allSelected());
    // One toggle clears both rows with this id, hence 301 - 2 = 299.
    model.toggleID("/h/Old/f3");
    EXPECT_EQ(list.selectedCount(), 299);
    EXPECT_EQ(selectedDetails().size(), 299);
}

TEST(ListModelsTest, GroupsKeepByNameOrItemFolder) {
    Published p;
    p.publish(p.all());
    KindGroupsModel groups;
    groups.setModel(&p.model);
    groups.setKind("caches");
    EXPECT_EQ(column(groups, KindGroupsModel::Role::name), (QStringList{"Slack", "Caf\xC3\xA9"}));
    groups.setQuery("slack");
    EXPECT_EQ(column(groups, KindGroupsModel::Role::name), QStringList{"Slack"});
    groups.setQuery("a.db");  // only an item's title: the group is not kept
    EXPECT_TRUE(column(groups, KindGroupsModel::Role::name).isEmpty());
    // The total ignores the query, so it stays at two groups while no row is shown.
    EXPECT_EQ(groups.totalCount(), 2);

    groups.setKind("duplicates");
    groups.setQuery("mail");  // the folder of one copy
    ASSERT_EQ(groups.rowCount(), 1);
    QModelIndex row = groups.index(0);
    // A match on one copy keeps the group whole, so all three copies count. Docs holds two of them
    // and Mail one, which makes two folders.
    EXPECT_EQ(groups.data(row, static_cast<int>(KindGroupsModel::Role::itemCount)).toInt(), 3);
    EXPECT_EQ(groups.data(row, static_cast<int>(KindGroupsModel::Role::folderCount)).toInt(), 2);
    EXPECT_TRUE(groups.data(row, static_cast<int>(KindGroupsModel::Role::isCopyGroup)).toBool());
    EXPECT_EQ(groups.data(row, static_cast<int>(KindGroupsModel::Role::paths)).toStringList().size(), 3);

    // Selects the copies dated 10 and 20 and leaves the one dated 30.
    groups.selectAllButNewestInEach();
    EXPECT_TRUE(p.model.isSelected(p.copyOld.id));
    EXPECT_TRUE(p.model.isSelected(p.copyRenamed.id));
    EXPECT_FALSE(p.model.isSelected(p.copyNew.id));
}

TEST(ListModelsTest, GroupItemsFollowTheLiveGroup) {
    Published p;
    p.publish(p.all());
    GroupItemsModel group;
    group.setModel(&p.model);
    group.setGroupID("duplicates:k");
    ASSERT_TRUE(group.found());
    EXPECT_EQ(group.name(), "Report.pdf");
    EXPECT_TRUE(group.isCopyGroup());
    // Sorts by dates 30, 20, 10, which puts the copy in Mail first; the preview paths follow the
    // same order.
    group.setNewestFirst(true);
    EXPECT_EQ(column(group, ItemListModel::Role::itemID),
              (QStringList{"dup:/h/Mail/Report.pdf", "dup:/h/Docs/Copy.pdf", "dup:/h/Docs/Report.pdf"}));
    EXPECT_EQ(group.previewPaths(), (QStringList{"/h/Mail/Report.pdf", "/h/Docs/Copy.pdf", "/h/Docs/Report.pdf"}));
    auto facts = [&group](int row) {
        return group.data(group.index(row), static_cast<int>(ItemListModel::Role::differences)).toStringList();
    };
    EXPECT_TRUE(group.data(group.index(0), static_cast<int>(ItemListModel::Role::newest)).toBool());
    // The newest copy is the reference and so has no differences. Copy.pdf differs from it in
    // name, folder and date, while the older Report.pdf shares its name.
    EXPECT_TRUE(facts(0).isEmpty());
    EXPECT_EQ(facts(1), (QStringList{"name", "folder", "modified"}));
    EXPECT_EQ(facts(2), (QStringList{"folder", "modified"}));

    group.selectAllButNewest();
    EXPECT_EQ(group.selectedCount(), 2);

    QSignalSpy contents(&group, &ItemListModel::contentsChanged);
    // With one copy left, publish delivers no duplicates group. The id the list still holds then
    // finds nothing, and the list has to empty itself.
    p.publish({p.slack1, p.copyOld, p.log});  // the set lost all partners
    EXPECT_FALSE(group.found());
    EXPECT_EQ(group.rowCount(), 0);
    EXPECT_EQ(group.bytes(), 0);
    // Only a minimum is checked, since the number of signals for one publish is not part of the
    // contract tested here.
    EXPECT_GE(contents.count(), 1);
}

TEST(ListModelsTest, ReviewSectionsShowFiftyItemsPerKindAndTheRest) {
    ReviewModel model;
    std::vector<ReviewItem> items;
    // Sizes run from 1000 down to 950, so log50 is the smallest and the only one past the limit of
    // 50. Its 950 bytes are the expected rest.
    for (int i = 0; i < 51; ++i)
        items.push_back(demoItem("/h/log" + std::to_string(i), ItemKind::logs, 1000 - i));
    items.push_back(demoItem("/h/trash", ItemKind::trash, 5));
    model.apply(items);
    // Sections show selected items only, so nothing would appear without this call.
    model.setSelected(items, true);

    ReviewSectionsModel sections;
    sections.setModel(&model);
    ASSERT_EQ(sections.rowCount(), 2);  // declaration order: trash, then logs
    EXPECT_EQ(column(sections, ReviewSectionsModel::Role::kind), (QStringList{"trash", "logs"}));
    QModelIndex logs = sections.index(1);
    EXPECT_EQ(sections.data(logs, static_cast<int>(ReviewSectionsModel::Role::itemCount)).toInt(), 51);
    EXPECT_EQ(sections.data(logs, static_cast<int>(ReviewSectionsModel::Role::items)).toList().size(), 50);
    EXPECT_EQ(sections.data(logs, static_cast<int>(ReviewSectionsModel::Role::restCount)).toInt(), 1);
    EXPECT_EQ(sections.data(logs, static_cast<int>(ReviewSectionsModel::Role::restBytes)).toLongLong(), 950);
    // Only the item in the trash counts as permanent; the 51 logs do not.
    EXPECT_EQ(sections.permanentCount(), 1);
    EXPECT_FALSE(sections.permanentIncludesSimulators());

    QSignalSpy reset(&sections, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&sections, &QAbstractItemModel::rowsRemoved);
    // Deselects what lies past the first 50: log49 is the fiftieth item and stays, log50 goes.
    sections.keepRest("logs");
    EXPECT_FALSE(model.isSelected(std::string("/h/log50")));
    EXPECT_TRUE(model.isSelected(std::string("/h/log49")));
    EXPECT_EQ(sections.data(sections.index(1), static_cast<int>(ReviewSectionsModel::Role::restCount)).toInt(), 0);

    // This was the only trash item, so deselecting it empties the section, and its row is removed
    // without a reset.
    sections.keepItem("/h/trash");
    EXPECT_EQ(column(sections, ReviewSectionsModel::Role::kind), QStringList{"logs"});
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(sections.permanentCount(), 0);
    EXPECT_EQ(reset.count(), 0);
}

TEST(ListModelsTest, FullySelectedSetsAreNamed) {
    Published p;
    p.publish(p.all());
    ReviewSectionsModel sections;
    sections.setModel(&p.model);
    EXPECT_TRUE(sections.fullySelectedNames().isEmpty());
    // Takes all three copies of the set, which is what puts its name on the list.
    p.model.setKindSelected("duplicates", true);
    EXPECT_EQ(sections.fullySelectedNames(), QStringList{"Report.pdf"});
}

TEST(ListModelsTest, QmlSeesTheTypedFace) {
    QQmlEngine engine;
    // Lets the engine find the module below the resource root.
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    // The typed properties fail to compile if a type is not registered. The nested objects say
    // root.model because a bare model would name their own property and bind it to itself.
    component.setData(R"(
        import QtQml
        import Sparvel.Model
        QtObject {
            property ReviewModel model: ReviewModel {}
            property KindItemsModel items: KindItemsModel { model: root.model; kind: "logs" }
            property KindGroupsModel groups: KindGroupsModel { model: root.model; kind: "caches" }
            property GroupItemsModel group: GroupItemsModel { model: root.model; groupID: "x" }
            property ReviewSectionsModel sections: ReviewSectionsModel { model: root.model }
            property bool idle: model.phase === ReviewModel.Phase.idle
            property bool notDone: model.phase !== ReviewModel.Phase.done
            property int rows: items.count + groups.count + group.count + sections.count
            property var standard: model.standardKinds
            id: root
        })",
                      QUrl());
    // create() hands ownership to the caller. Being declared after the engine, root is destroyed
    // before it.
    std::unique_ptr<QObject> root(component.create());
    // A compile or creation error yields null, and the message then names the cause.
    ASSERT_TRUE(root) << component.errorString().toStdString();
    EXPECT_TRUE(root->property("idle").toBool());
    EXPECT_TRUE(root->property("notDone").toBool());
    // A group id that matches nothing and a model without results both count as zero rows.
    EXPECT_EQ(root->property("rows").toInt(), 0);
    EXPECT_EQ(root->property("standard").toStringList().size(), 8);
}
