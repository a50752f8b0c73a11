#pragma once
// The page 解释程序 of the main window: the script list (ticks, name and slot
// number), the run button, the script pane with its popup, the message list, the
// progress panel with 取消 and the list's popup (new, edit, open in the desktop's
// text editor, rename, delete, import).
//
// A run happens on the user-interface thread: the interpreter calls the pump every
// few thousand instructions, which lets the window handle its events (取消 among
// them). While a run goes on the page refuses its own commands and tells the main
// window, through `runningChanged`, to refuse the ones that would change the chart.
#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "chart/ScriptChartData.h"
#include "script/CParser.h"
#include "script/MBaZiParser.h"
#include "script/MScriptManage.h"
#include "script/ScriptRun.h"
#include "shell/ui/RichPane.h"
#include "shell/ui/WindowKit.h"

class QAction;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

namespace bazi::shell::ui {
class SettingsFile;
}

namespace bazi::script::ui {

// The smallest font size the run gives the script pane's text, in points.
inline constexpr int kMinScriptPaneFontSize = 6;
// The font size of a run's output in a pane whose font has `paneSize` points: two
// points smaller, never below kMinScriptPaneFontSize.
int RunOutputFontSize(int paneSize);

// Document positions of UTF-8 byte offsets into `text` (ascending), as the text
// shows in a QTextDocument: UTF-16 units, "\r\n" counted as one separator.
std::vector<int> DocumentPositions(std::string_view text, const std::vector<std::size_t>& offsets);

class ScriptPage : public QWidget {
    Q_OBJECT

  public:
    // `programFolder` holds script/ and dat/; `messages` answers every box of the page,
    // `dialogs` the script pane's file, font and print dialogs; `settings` is the main
    // window's one settings object, which the script editor uses too.
    ScriptPage(std::filesystem::path programFolder, shell::ui::MessageFn messages,
               shell::ui::PaneDialogs& dialogs, shell::ui::SettingsFile& settings,
               QWidget* parent = nullptr);
    ~ScriptPage() override;

    // ---- seams (the main window and tests set them) --------------------------------
    // The chart a run reads: nothing when no valid chart is computed.
    std::function<std::optional<ScriptChartData>()> chart;
    // true when a run starts, false after it returned.
    std::function<void(bool)> runningChanged;
    // An input box (caption, prompt, preset): the typed text, nothing on Cancel. Used
    // by 新建, 修改名称 and the built-ins 输入 and 输入数字.
    std::function<std::optional<QString>(const QString&, const QString&, const QString&)> inputText;
    // The file 导入 copies: nothing when cancelled.
    std::function<std::optional<std::filesystem::path>()> chooseImportFile;
    // Opens a file in the desktop's text editor; false when none could be started.
    std::function<bool(const std::filesystem::path&)> openExternally;
    // Opens the script editor on a file with a caption, modally.
    std::function<void(const std::filesystem::path&, const QString&)> openEditor;
    // Opens the language manual (the editor's help button too).
    std::function<void()> openHelp;

    // ---- controls --------------------------------------------------------------------
    QTreeWidget* ListScript = nullptr;
    QToolButton* ToolButton1 = nullptr;  // 开始解释
    QWidget* PanProcess = nullptr;
    QProgressBar* ProgScript = nullptr;
    QPushButton* BtoProCan = nullptr;  // 取消
    QTextEdit* RedtParser = nullptr;
    QListWidget* LstParserInfo = nullptr;
    QMenu* PMenuScript = nullptr;
    QAction* N16 = nullptr;                     // 新建
    QAction* N5 = nullptr;                      // 编辑
    QAction* N8 = nullptr;                      // 调用《写字板》编辑
    QAction* N12 = nullptr;                     // 修改名称
    QAction* N13 = nullptr;                     // 删除脚本
    QAction* N15 = nullptr;                     // 导入脚本文件
    shell::ui::RichPane* ScriptPane = nullptr;  // the script pane's popup PEdtScript

    MScriptManage& Library() { return library_; }
    bool Running() const { return run_.Running(); }
    // The last run's result (empty before the first run).
    const ScriptRunResult& LastRun() const { return lastRun_; }
    // Stops a run at the next instruction; nothing between runs.
    void Cancel();

  public slots:
    void ToolButton1Click();  // 开始解释
    void BtoProCanClick();    // 取消
    void N16Click();          // 新建
    void N5Click();           // 编辑
    void N8Click();           // 调用《写字板》编辑
    void N12Click();          // 修改名称
    void N13Click();          // 删除脚本
    void N15Click();          // 导入脚本文件

  private:
    void Show(const QString& title, const QString& text, QMessageBox::Icon icon);
    void ShowLibraryResult(const LibraryResult& result);
    bool Ask(const QString& title, const QString& text);
    QTreeWidgetItem* AddRow(const std::string& name, int slot);
    // The selected row; null (with the box) when none.
    QTreeWidgetItem* SelectedRow();
    void ShowRunResult(const ScriptRunResult& result);
    void SetCommandsEnabled(bool on);

    class MessageListBox;
    class InputBox;

    std::filesystem::path programFolder_;
    shell::ui::MessageFn messages_;
    shell::ui::SettingsFile& settings_;
    std::unique_ptr<MessageListBox> messageList_;
    std::unique_ptr<InputBox> inputBox_;
    MBaZiParser callback_;
    CParser parser_;
    ScriptRun run_;
    MScriptManage library_;
    ScriptRunResult lastRun_;
};

}  // namespace bazi::script::ui
