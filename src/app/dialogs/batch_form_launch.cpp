#include "app/dialogs/batch_form_launch.h"

#include <QWidget>

#include "app/dialogs/batch_form.h"
#include "app/main_window_host.h"

namespace mv {

TBatchForm& BatchDialog(MainWindowHost& host) {
    if (auto* batch =
            host.HostWindow().findChild<TBatchForm*>(QString(), Qt::FindDirectChildrenOnly))
        return *batch;
    // A child of the main window: disabled with it while the progress dialog is up, and gone
    // with it at the end.
    return *new TBatchForm(host);
}

} // namespace mv
