#pragma once
// How the main window shows a document window (analysis, analysis without norms, recipe card).

class QMdiArea;
class QWidget;

// Shows the window maximised in the MDI area, without border icons: it is closed with its own
// "Zamknij" and deleted when closed. Without an area it is shown as a top-level window.
void showDocumentWindow(QMdiArea *area, QWidget *window);
