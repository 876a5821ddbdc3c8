#include "app/dialogs/batch_form_launch.h"

#include <QPushButton>

#include "app/dialogs/batch_form.h"
#include "app/main_window.h"

namespace mv {

TBatchForm& BatchDialog(TMainMorvenkalForm& form) {
    if (auto* batch = form.findChild<TBatchForm*>(QString(), Qt::FindDirectChildrenOnly))
        return *batch;
    // A child of the main window: disabled with it while the progress dialog is up, and gone
    // with it at the end.
    return *new TBatchForm(form);
}

void InstallBatchDialog(TMainMorvenkalForm& form) {
    QObject::connect(form.Button1, &QPushButton::clicked, &form, [&form] { form.Button1Click(); });
    form.Button1->setEnabled(true);
}

} // namespace mv
