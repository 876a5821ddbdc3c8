// The engine's deep search shown in the progress dialog, and the dialog's buttons fed back to it.
#include <QApplication>
#include <QPlainTextEdit>

#include "app/dialogs/progr_form.h"
#include "app/main_window.h"

namespace mv {

void TMainMorvenkalForm::AttachProgressDialog(TProgrForm* form) {
    ProgrForm = form;
    EngineCallbacks& callbacks = RecognitionEngine.Callbacks;
    if (!form) {
        callbacks.ProgressLabel = nullptr;
        callbacks.ShowProgress = nullptr;
        callbacks.CloseProgress = nullptr;
        callbacks.ShowBestResult = nullptr;
        callbacks.ClearDetails = nullptr;
        return;
    }
    Engine& engine = RecognitionEngine;
    callbacks.ProgressLabel = [form](const std::string& text) { form->SetProgressLabel(text); };
    callbacks.ShowProgress = [form, &engine] {
        form->ExpressMode = engine.ExpressMode;
        // A search may start while one of the program's modal windows is open (a file handed
        // over while an editor is up): a plain window would then be blocked by it, and neither
        // Stop nor Esc could reach the dialog.
        if (!form->isVisible())
            form->setWindowModality(QApplication::activeModalWidget() ? Qt::ApplicationModal
                                                                      : Qt::NonModal);
        form->show();
    };
    callbacks.CloseProgress = [form] { form->CloseDialog(); };
    callbacks.ShowBestResult = [form] { form->ShowBestResult(); };
    callbacks.ClearDetails = [form] { form->Memo1->clear(); };

    form->OnStop = [&engine] { engine.StopSearch(); };
    form->OnAbort = [&engine] { engine.AbortSearch(); };
    form->OnLabelRefreshDue = [&engine] { engine.LabelRefreshDue = true; };
    form->OnDetailsShown = [&engine](bool shown) { engine.DetailsShown = shown; };
    form->BestResultHeader = [&engine] { return engine.BestResultHeader(); };
    form->BestResultSample = [&engine] { return engine.BestResultSample(); };
    engine.DetailsShown = form->DetailsShown;
}

} // namespace mv
