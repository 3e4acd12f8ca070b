#pragma once
// Line-oriented text files: one current file opened by name in one of three modes, lines
// written, lines or comma-separated items read in turn; and a few members that work on a file
// by name (n-th line or item, line count, deleting a line, emptying, existence).
//
// Files are Latin-1 with CR LF line ends (LF alone is read as well). A relative name lies in the
// data folder. A file opened for output is replaced only when it is closed, in one step, so a
// failed or interrupted rewrite leaves the old file whole. A file opened for input is read in
// full at once, so no handle stays open after a failed read.

#include <QString>
#include <QStringList>

namespace qdg {

enum OpenTypeEnum {
    INPUT_TYPE = 1,  // read from the start
    OUTPUT_TYPE = 2, // create or replace, then write
    APPEND_TYPE = 3, // create when missing, write at the end
};

enum ReadFileResultEnum {
    ReadSuccess = 1,
    ReadFail = 2,
    ReadEOF = 3,
};

class CFileProcess
{
public:
    CFileProcess() = default;
    CFileProcess(const CFileProcess &) = delete;
    CFileProcess &operator=(const CFileProcess &) = delete;
    // Closes a file still open, so lines written for output are not lost.
    ~CFileProcess();

    // Opens FileName as the current file, closing the one open before. Empty text on success,
    // else the error's description ("File not found", "Path not found", ...). Any other
    // OpenType opens nothing and gives empty text.
    QString OpenFile(QString FileName, OpenTypeEnum OpenType);
    // Empties FileName, creating it when missing.
    void ClearFile(const QString &FileName);
    // Closes the current file; for output, this is when the file is written (a Fault on failure).
    void CloseFile();
    // OpenFile, then on success one line and CloseFile. Returns the result of OpenFile.
    QString PutEntry(const QString &entry, QString FileName, OpenTypeEnum OpenType);
    // Writes one line to the current file; a Fault when none is open for output or append.
    void AddEntry(QString entry);
    // The next comma-separated item: blanks before it skipped, double quotes around it removed
    // (inside them a comma belongs to the item). ReadFail when no file is open for input.
    ReadFileResultEnum CurrentEntry(QString &entry);
    // The rest of the current line.
    ReadFileResultEnum CurrentLine(QString &entry);
    // The LineNumber-th item or line of the file (from 1); empty text below 1. A Fault when the
    // file cannot be read or is shorter. The current file is closed afterwards.
    QString GetEntry(QString FileName, qint32 LineNumber);
    QString GetLine(QString FileName, qint32 LineNumber);

    QString FileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }

    // Lines of a file, the current file untouched; an empty file has 0, a last line without its
    // line end counts. A Fault when the file cannot be read.
    qint32 NumberOfLinesInFile(QString file_name) const;
    // Rewrites an existing file without line LineNumber (from 1); with no such line the file is
    // rewritten unchanged. A missing file is left alone. A Fault when it cannot be read or written.
    void DeleteLine(QString Fname, qint32 LineNumber) const;
    // True when the file can be opened for reading.
    bool IfFileExists(const QString &FileName) const;

private:
    enum class Mode { Closed, Input, Output, Append };
    using Reader = ReadFileResultEnum (CFileProcess::*)(QString &);

    QString openCurrent(OpenTypeEnum type);
    QString readNth(const QString &fileName, qint32 number, Reader read);
    QString readItem();
    bool atEnd() const { return m_line >= m_lines.size(); }

    QString m_fileName;
    QString m_path; // the current file on disk
    Mode m_mode = Mode::Closed;
    QStringList m_lines;     // input: the whole file
    qsizetype m_line = 0;    // input: the line being read
    qsizetype m_column = 0;  // input: the position in it
    QStringList m_pending;   // output: the lines the file will hold
};

} // namespace qdg
