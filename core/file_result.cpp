/*
 * Turns a FileResult into message text, where an empty string means no message: quiet results,
 * Done and Missing give none. A write failure, like any status the switch doesn't return for, gets
 * the path, the error number and a reason.
 */
#include "core/file_result.h"

#include "core/system_file.h"
#include "platform/textfile.h"

QString message_text(const FileResult &r)
{
    if (r.quiet)
        return QString();
    switch (r.status) {
    case FileResult::Status::Done:
    case FileResult::Status::Missing:
        return QString();
    case FileResult::Status::NotCompatible:
        return QStringLiteral("File not compatible, or saved in newer format");
    case FileResult::Status::TooLarge:
        return too_large_text(r.path);
    case FileResult::Status::WriteFailed:
        break;
    }
    QString text = r.path + QStringLiteral(" NOT SAVED! Error while saving:") + QString::number(r.error);
    QString sentence = QStringLiteral("A backup file was saved in My Documents .");
    if (r.error == kErrPathNotFound) {
        text += QStringLiteral(" Selected Path/Folder does not exist.");
    } else if (r.error == kErrBadName) {
        text += QStringLiteral(" Bad Filename/number.");
        sentence = QStringLiteral("A backup file was saved in My Documents  .");
    } else {
        text += QStringLiteral(" The file could not be written.");
    }
    // The backup sentence follows, after a carriage return, only when a backup path is recorded.
    if (!r.backup.isEmpty())
        text += QLatin1Char('\r') + sentence;
    return text;
}
