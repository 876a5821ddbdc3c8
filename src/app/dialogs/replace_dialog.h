// The replace dialog: the find text, the replacement and the two options; it always searches down.
#pragma once

#include <cstdint>
#include <string>

#include "app/dialogs/search_dialog.h"

namespace mv {

class TReplaceDialog : public TSearchDialog {
    Q_OBJECT
public:
    explicit TReplaceDialog(QWidget* parent);

    // The replacement in Windows-1251.
    std::string ReplaceText() const;
    void SetLanguage(std::uint8_t language);

    QLineEdit* ReplaceEdit = nullptr;
    QPushButton* ReplaceButton = nullptr;
    QPushButton* ReplaceAllButton = nullptr;

signals:
    void Replace();
    void ReplaceAll();

private:
    QLabel* ReplaceLabel = nullptr;
};

} // namespace mv
