#pragma once
// The case tree of the main window as a model for a QTreeView: one root 命例, one
// node per category, the cases under their category. The nodes are plain values
// (record number, node text, sex); the view asks only for the rows it shows, so a
// category of 100,000 cases costs no widgets. The record number is the case node's
// data (Qt::UserRole), never read back from its text.
//
// Categories can be dragged onto categories only: a drop moves the dragged category
// to just before the one it is dropped on. Cases are not dragged.
#include <QAbstractItemModel>
#include <QIcon>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cases/CaseBook.h"

namespace bazi::shell::ui {

class CaseTreeModel : public QAbstractItemModel {
    Q_OBJECT

  public:
    enum class Level { None = -1, Root = 0, Category = 1, Case = 2 };
    static constexpr int kNumberRole = Qt::UserRole;     // the record number of a case, else -1
    static constexpr int kLevelRole = Qt::UserRole + 1;  // Level as an int
    static constexpr const char* kCategoryMime = "application/x-bazi-category";

    struct Case {
        std::int32_t number = -1;
        std::string text;  // 张三  公1984-5-6|12
        bool male = true;
    };

    explicit CaseTreeModel(QObject* parent = nullptr);

    // Replaces the whole tree (the root stays).
    void SetTree(const std::vector<cases::CategoryNode>& tree);

    // ---- reading -------------------------------------------------------------------------
    Level LevelOf(const QModelIndex& index) const;
    QModelIndex RootIndex() const;
    QModelIndex CategoryIndex(int category) const;     // invalid out of range
    QModelIndex CaseIndex(std::int32_t number) const;  // invalid when not listed
    std::optional<std::int32_t> NumberAt(const QModelIndex& index) const;  // case nodes only
    // The category row of a category node, or of a case node's category; -1 otherwise.
    int CategoryRowOf(const QModelIndex& index) const;
    int CategoryCount() const { return static_cast<int>(categories_.size()); }
    const std::string& CategoryName(int category) const;
    std::vector<std::string> CategoryNames() const;
    // The first category of that name, ASCII letter case ignored; -1 when none.
    int FindCategory(std::string_view name) const;
    int CaseCount(int category) const;
    const Case* CaseAt(const QModelIndex& index) const;
    std::vector<std::int32_t> CaseNumbers(int category) const;
    std::size_t TotalCases() const;

    // ---- changing ------------------------------------------------------------------------
    int AddCategory(const std::string& name);  // at the end; its row
    // Adds a case at the end of its category, found by name or added at the end.
    QModelIndex AddCase(std::string_view category, const Case& node);
    // New text and sex of a listed case; false when it is not listed.
    bool UpdateCase(const Case& node);
    bool RemoveCase(std::int32_t number);
    void RenameCategory(int category, const std::string& name);
    void RemoveCategory(int category);
    // Moves category `from` to just before category `before`.
    bool MoveCategory(int from, int before);

    // ---- QAbstractItemModel --------------------------------------------------------------
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

  private:
    struct Category {
        quintptr id = 0;  // stable while the category exists: the internal id of its cases
        std::string name;
        std::vector<Case> cases;
    };
    int RowOfId(quintptr id) const;
    std::optional<int> DraggedCategory(const QMimeData* data) const;

    std::vector<Category> categories_;
    quintptr nextId_ = 2;  // 0 marks the root, 1 the categories
    QIcon woman_, man_, category_, root_;
};

}  // namespace bazi::shell::ui
