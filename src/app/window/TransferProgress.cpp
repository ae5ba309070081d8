/*
 * Shows pb1 while the object lives: the constructor places and resets it, Reached moves it on, the
 * destructor hides it.
 */
#include "app/window/TransferProgress.h"

#include "app/window/Form1.h"

#include <QProgressBar>
#include <QScreen>
#include <QTabWidget>

TransferProgress::TransferProgress(TForm1& form) : bar(*form.pb1) {
    const int left = form.screen()->geometry().width() - bar.width() - 7;
    const int top = form.pgcSetting->mapTo(&form, QPoint(0, 0)).y();
    // left and top are in the form's coordinates; move needs them in the bar's parent's.
    bar.move(bar.parentWidget()->mapFrom(&form, QPoint(left, top)));
    bar.setRange(0, Steps);
    bar.setValue(0);
    bar.show();
}

TransferProgress::~TransferProgress() {
    bar.hide();
}

void TransferProgress::Reached(int position) {
    bar.setValue(position);
}
