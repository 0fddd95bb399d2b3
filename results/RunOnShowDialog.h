#pragma once
// A result window that runs its analysis each time the program shows it. The request says
// what the next showing computes; a showing by the program (not the window system's, as
// when the window comes back from being minimised) runs loadContents().

#include <QDialog>
#include <QShowEvent>

template <typename Request> class RunOnShowDialog : public QDialog {
public:
    void setRequest(const Request &request) { m_request = request; }
    const Request &request() const { return m_request; }
    // Sets the request and shows the window modally; the analysis runs as it is shown.
    int showFor(const Request &request)
    {
        setRequest(request);
        return exec();
    }

    // The run of a showing.
    virtual void loadContents() = 0;

protected:
    using QDialog::QDialog;

    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        if (!event->spontaneous())
            loadContents();
    }

private:
    Request m_request;
};
