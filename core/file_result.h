#pragma once
#include <QString>

// How a file operation of the plain code ended. The engine writes no message:
// the window shows message_text() of a failure.
struct FileResult
{
    enum class Status {
        Done,
        Missing,       // no such file, or it could not be opened (nothing to tell)
        NotCompatible, // a file of another kind or of a newer format
        WriteFailed,   // see error
        TooLarge,      // refused before reading: larger than any file of its kind
    };
    Status status = Status::Done;
    int error = 0;      // why a write failed: one of the SaveError numbers
    QString path;       // the file concerned
    QString backup;     // the copy written after the failure; empty when none was
    bool quiet = false; // a failure nobody is told about (the automatic backup)

    bool ok() const { return status == Status::Done; }
    explicit operator bool() const { return ok(); }
};

// The message the window shows for the result; empty when there is nothing to say.
QString message_text(const FileResult &r);
