#pragma once
// The trading library's line-oriented text files: the general library's class with four
// changes. Opening closes the previous file first, closing is safe when nothing is open,
// GetLine reports success or failure instead of raising, and RemoveFile deletes a file.

#include "general/file_process.h"
#include "trading/infrastructure/safe_object.h"

#include <QString>

namespace kestro {

using qdg::OpenTypeEnum;
using qdg::INPUT_TYPE;
using qdg::OUTPUT_TYPE;
using qdg::APPEND_TYPE;
using qdg::ReadFileResultEnum;
using qdg::ReadSuccess;
using qdg::ReadFail;
using qdg::ReadEOF;

class CFileProcess : public ISafeObject, private qdg::CFileProcess
{
public:
    using qdg::CFileProcess::OpenFile;
    using qdg::CFileProcess::ClearFile;
    using qdg::CFileProcess::CloseFile;
    using qdg::CFileProcess::PutEntry;
    using qdg::CFileProcess::AddEntry;
    using qdg::CFileProcess::CurrentEntry;
    using qdg::CFileProcess::CurrentLine;
    using qdg::CFileProcess::GetEntry;
    // Line LineNumber of the file (from 1) into LineVal; empty text below 1. ReadFail, with
    // LineVal untouched, when the file cannot be read or is shorter.
    ReadFileResultEnum GetLine(QString FileName, qint32 LineNumber, QString &LineVal);
    using qdg::CFileProcess::FileName;
    using qdg::CFileProcess::setFileName;
    using qdg::CFileProcess::NumberOfLinesInFile;
    // Rewrites the file without the line through a temporary file, so a failed write leaves
    // the original whole.
    using qdg::CFileProcess::DeleteLine;
    using qdg::CFileProcess::IfFileExists;
    // Deletes the file, read-only or not; a missing file or any failure is ignored.
    void RemoveFile(const QString &FileName);

    void Deallocate() override {}
};

} // namespace kestro
