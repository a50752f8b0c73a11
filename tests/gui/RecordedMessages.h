#pragma once
// The message-box seam under test: every box is recorded instead of shown; a question
// (a box with a Yes button) is answered Yes when `answer` is true, else No.
#include <QMessageBox>
#include <QString>
#include <vector>

#include "shell/ui/WindowKit.h"

namespace bazi::shell::ui::test {

struct RecordedMessages {
    struct Box {
        QString title, text;
        QMessageBox::Icon icon;
    };
    std::vector<Box> boxes;
    bool answer = false;

    MessageFn seam() {
        return [this](QMessageBox::Icon icon, const QString& title, const QString& text,
                      QMessageBox::StandardButtons buttons) {
            boxes.push_back({title, text, icon});
            if (!buttons.testFlag(QMessageBox::Yes)) return QMessageBox::Ok;
            return answer ? QMessageBox::Yes : QMessageBox::No;
        };
    }
    QString last() const { return boxes.empty() ? QString() : boxes.back().text; }
};

}  // namespace bazi::shell::ui::test
