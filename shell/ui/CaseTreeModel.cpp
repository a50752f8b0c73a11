#include "shell/ui/CaseTreeModel.h"

#include <QMimeData>
#include <algorithm>

#include "shell/ui/WindowKit.h"

namespace bazi::shell::ui {

namespace {

constexpr quintptr kRootId = 0;      // the root's own index
constexpr quintptr kCategoryId = 1;  // a category's index (its parent is the root)

std::size_t At(int i) {
    return static_cast<std::size_t>(i);
}

}  // namespace

CaseTreeModel::CaseTreeModel(QObject* parent)
    : QAbstractItemModel(parent),
      woman_(GlyphIcon(QStringLiteral("女"), QColor(190, 40, 110))),
      man_(GlyphIcon(QStringLiteral("男"), QColor(30, 90, 160))),
      category_(GlyphIcon(QStringLiteral("类"), QColor(200, 140, 20))),
      root_(GlyphIcon(QStringLiteral("命"), QColor(178, 34, 34))) {}

void CaseTreeModel::SetTree(const std::vector<cases::CategoryNode>& tree) {
    beginResetModel();
    categories_.clear();
    categories_.reserve(tree.size());
    for (const cases::CategoryNode& node : tree) {
        Category c{nextId_++, node.name, {}};
        c.cases.reserve(node.cases.size());
        for (const cases::CaseNode& n : node.cases)
            c.cases.push_back(Case{n.number, n.text, n.image == 1});
        categories_.push_back(std::move(c));
    }
    endResetModel();
}

// ---- reading -------------------------------------------------------------------------------

int CaseTreeModel::RowOfId(quintptr id) const {
    for (std::size_t i = 0; i < categories_.size(); ++i)
        if (categories_[i].id == id) return static_cast<int>(i);
    return -1;
}

CaseTreeModel::Level CaseTreeModel::LevelOf(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this) return Level::None;
    switch (index.internalId()) {
        case kRootId:
            return Level::Root;
        case kCategoryId:
            return Level::Category;
        default:
            return Level::Case;
    }
}

QModelIndex CaseTreeModel::RootIndex() const {
    return createIndex(0, 0, kRootId);
}

QModelIndex CaseTreeModel::CategoryIndex(int category) const {
    if (category < 0 || category >= CategoryCount()) return {};
    return createIndex(category, 0, kCategoryId);
}

QModelIndex CaseTreeModel::CaseIndex(std::int32_t number) const {
    for (const Category& c : categories_) {
        for (std::size_t row = 0; row < c.cases.size(); ++row)
            if (c.cases[row].number == number) return createIndex(static_cast<int>(row), 0, c.id);
    }
    return {};
}

const CaseTreeModel::Case* CaseTreeModel::CaseAt(const QModelIndex& index) const {
    if (LevelOf(index) != Level::Case) return nullptr;
    const int category = RowOfId(index.internalId());
    if (category < 0) return nullptr;
    const auto& cases = categories_[At(category)].cases;
    if (index.row() < 0 || At(index.row()) >= cases.size()) return nullptr;
    return &cases[At(index.row())];
}

std::optional<std::int32_t> CaseTreeModel::NumberAt(const QModelIndex& index) const {
    const Case* c = CaseAt(index);
    if (!c) return std::nullopt;
    return c->number;
}

int CaseTreeModel::CategoryRowOf(const QModelIndex& index) const {
    switch (LevelOf(index)) {
        case Level::Category:
            return index.row();
        case Level::Case:
            return RowOfId(index.internalId());
        default:
            return -1;
    }
}

const std::string& CaseTreeModel::CategoryName(int category) const {
    static const std::string none;
    if (category < 0 || category >= CategoryCount()) return none;
    return categories_[At(category)].name;
}

std::vector<std::string> CaseTreeModel::CategoryNames() const {
    std::vector<std::string> names;
    names.reserve(categories_.size());
    for (const Category& c : categories_) names.push_back(c.name);
    return names;
}

int CaseTreeModel::FindCategory(std::string_view name) const {
    for (std::size_t i = 0; i < categories_.size(); ++i)
        if (cases::SameCategory(categories_[i].name, name)) return static_cast<int>(i);
    return -1;
}

int CaseTreeModel::CaseCount(int category) const {
    if (category < 0 || category >= CategoryCount()) return 0;
    return static_cast<int>(categories_[At(category)].cases.size());
}

std::vector<std::int32_t> CaseTreeModel::CaseNumbers(int category) const {
    std::vector<std::int32_t> numbers;
    if (category < 0 || category >= CategoryCount()) return numbers;
    for (const Case& c : categories_[At(category)].cases) numbers.push_back(c.number);
    return numbers;
}

std::size_t CaseTreeModel::TotalCases() const {
    std::size_t total = 0;
    for (const Category& c : categories_) total += c.cases.size();
    return total;
}

// ---- changing ------------------------------------------------------------------------------

int CaseTreeModel::AddCategory(const std::string& name) {
    const int row = CategoryCount();
    beginInsertRows(RootIndex(), row, row);
    categories_.push_back(Category{nextId_++, name, {}});
    endInsertRows();
    return row;
}

QModelIndex CaseTreeModel::AddCase(std::string_view category, const Case& node) {
    int c = FindCategory(category);
    if (c < 0) c = AddCategory(std::string(category));
    auto& cases = categories_[At(c)].cases;
    const int row = static_cast<int>(cases.size());
    beginInsertRows(CategoryIndex(c), row, row);
    cases.push_back(node);
    endInsertRows();
    return index(row, 0, CategoryIndex(c));
}

bool CaseTreeModel::UpdateCase(const Case& node) {
    const QModelIndex at = CaseIndex(node.number);
    if (!at.isValid()) return false;
    categories_[At(RowOfId(at.internalId()))].cases[At(at.row())] = node;
    emit dataChanged(at, at);
    return true;
}

bool CaseTreeModel::RemoveCase(std::int32_t number) {
    const QModelIndex at = CaseIndex(number);
    if (!at.isValid()) return false;
    const int c = RowOfId(at.internalId());
    beginRemoveRows(CategoryIndex(c), at.row(), at.row());
    auto& cases = categories_[At(c)].cases;
    cases.erase(cases.begin() + at.row());
    endRemoveRows();
    return true;
}

void CaseTreeModel::RenameCategory(int category, const std::string& name) {
    if (category < 0 || category >= CategoryCount()) return;
    categories_[At(category)].name = name;
    const QModelIndex at = CategoryIndex(category);
    emit dataChanged(at, at);
}

void CaseTreeModel::RemoveCategory(int category) {
    if (category < 0 || category >= CategoryCount()) return;
    beginRemoveRows(RootIndex(), category, category);
    categories_.erase(categories_.begin() + category);
    endRemoveRows();
}

bool CaseTreeModel::MoveCategory(int from, int before) {
    if (from < 0 || from >= CategoryCount() || before < 0 || before >= CategoryCount() ||
        from == before || from + 1 == before)
        return false;
    const QModelIndex root = RootIndex();
    if (!beginMoveRows(root, from, from, root, before)) return false;
    Category moved = std::move(categories_[At(from)]);
    categories_.erase(categories_.begin() + from);
    const int to = from < before ? before - 1 : before;
    categories_.insert(categories_.begin() + to, std::move(moved));
    endMoveRows();
    return true;
}

// ---- QAbstractItemModel --------------------------------------------------------------------

QModelIndex CaseTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    switch (LevelOf(parent)) {
        case Level::None:
            return row == 0 ? RootIndex() : QModelIndex();
        case Level::Root:
            return CategoryIndex(row);
        case Level::Category:
            if (row >= CaseCount(parent.row())) return {};
            return createIndex(row, 0, categories_[At(parent.row())].id);
        case Level::Case:
            return {};
    }
    return {};
}

QModelIndex CaseTreeModel::parent(const QModelIndex& child) const {
    switch (LevelOf(child)) {
        case Level::Category:
            return RootIndex();
        case Level::Case:
            return CategoryIndex(RowOfId(child.internalId()));
        default:
            return {};
    }
}

int CaseTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) return 0;
    switch (LevelOf(parent)) {
        case Level::None:
            return 1;
        case Level::Root:
            return CategoryCount();
        case Level::Category:
            return CaseCount(parent.row());
        case Level::Case:
            return 0;
    }
    return 0;
}

int CaseTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant CaseTreeModel::data(const QModelIndex& index, int role) const {
    const Level level = LevelOf(index);
    if (level == Level::None) return {};
    if (role == kLevelRole) return static_cast<int>(level);
    if (role == kNumberRole) {
        const auto number = NumberAt(index);
        return number ? *number : -1;
    }
    if (role != Qt::DisplayRole && role != Qt::DecorationRole) return {};
    switch (level) {
        case Level::Root:
            return role == Qt::DisplayRole ? QVariant(FromUtf8(cases::kTreeRootText))
                                           : QVariant(root_);
        case Level::Category: {
            // Cases of an imported store may have no category; their node needs a label.
            const std::string& name = CategoryName(index.row());
            return role == Qt::DisplayRole
                       ? QVariant(FromUtf8(name.empty() ? cases::kDefaultCategory : name))
                       : QVariant(category_);
        }
        case Level::Case: {
            const Case* c = CaseAt(index);
            if (!c) return {};
            return role == Qt::DisplayRole ? QVariant(FromUtf8(c->text))
                                           : QVariant(c->male ? man_ : woman_);
        }
        case Level::None:
            break;
    }
    return {};
}

Qt::ItemFlags CaseTreeModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (LevelOf(index) == Level::Category) f |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (LevelOf(index) == Level::Case) f |= Qt::ItemNeverHasChildren;
    return f;
}

// A drop copies nothing: the dragged category is moved by the model itself. Copy is
// the only action offered, so the view never removes the dragged row afterwards.
Qt::DropActions CaseTreeModel::supportedDragActions() const {
    return Qt::CopyAction;
}

Qt::DropActions CaseTreeModel::supportedDropActions() const {
    return Qt::CopyAction;
}

QStringList CaseTreeModel::mimeTypes() const {
    return {QString::fromLatin1(kCategoryMime)};
}

QMimeData* CaseTreeModel::mimeData(const QModelIndexList& indexes) const {
    if (indexes.size() != 1 || LevelOf(indexes.front()) != Level::Category) return nullptr;
    auto* data = new QMimeData;
    data->setData(
        QString::fromLatin1(kCategoryMime),
        QByteArray::number(static_cast<qulonglong>(categories_[At(indexes.front().row())].id)));
    return data;
}

std::optional<int> CaseTreeModel::DraggedCategory(const QMimeData* data) const {
    if (!data || !data->hasFormat(QString::fromLatin1(kCategoryMime))) return std::nullopt;
    bool ok = false;
    const qulonglong id = data->data(QString::fromLatin1(kCategoryMime)).toULongLong(&ok);
    if (!ok) return std::nullopt;
    const int row = RowOfId(static_cast<quintptr>(id));
    if (row < 0) return std::nullopt;
    return row;
}

bool CaseTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                    const QModelIndex& parent) const {
    // Only onto a category node itself (row -1), never between nodes or onto a case.
    if (row != -1 || LevelOf(parent) != Level::Category) return false;
    const auto from = DraggedCategory(data);
    return from && *from != parent.row();
}

bool CaseTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                 const QModelIndex& parent) {
    if (!canDropMimeData(data, action, row, column, parent)) return false;
    const int from = *DraggedCategory(data);
    MoveCategory(from, parent.row());
    return true;
}

}  // namespace bazi::shell::ui
