#pragma once
// An error whose text for a message box says more than what() (a database error adds the
// driver's own text). The exception display shows fullText() for these, and details()
// under the box's details.

#include <QString>
#include <stdexcept>

class DetailedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    virtual QString fullText() const = 0;
    // What only whoever looks further needs (a tool's or server's own words) when fullText()
    // leaves it out.
    virtual QString details() const { return QString(); }
};
