#pragma once
// A result window that runs its analysis each time the program shows it. The request says
// what the next showing computes. showFor() computes first and opens the window only over
// figures it computed; a showing by a caller of show() computes as it shows (not one by
// the window system, as when the window comes back from being minimised).

#include <QDialog>
#include <QShowEvent>

#include <utility>

template <typename Request> class RunOnShowDialog : public QDialog {
public:
    void setRequest(const Request &request) { m_request = request; }
    const Request &request() const { return m_request; }
    // Sets the request, computes it and shows the window modally. A run that computed
    // nothing ("Przerwij", a lost connection, a failing statement) has shown its message
    // already; the window then does not open, and Rejected is returned.
    int showFor(const Request &request)
    {
        setRequest(request);
        if (!computeRequest())
            return QDialog::Rejected;
        m_computed = true;
        return exec();
    }

    // The analysis of the request, nothing of an earlier run kept: false, after its message,
    // when its figures were not computed.
    virtual bool computeRequest() = 0;
    // Shows what the run computed: its messages, its rows.
    virtual void loadContents() = 0;

protected:
    using QDialog::QDialog;

    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        if (event->spontaneous())
            return;
        if (std::exchange(m_computed, false) || computeRequest())
            loadContents();
    }

private:
    Request m_request;
    bool m_computed = false; // by showFor(), for the showing it opens
};
