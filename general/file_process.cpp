/*
 * Keeps one current text file per object. OpenFile checks the path with openProblem, then
 * openCurrent either loads an input file whole into m_lines or only records the output or append
 * mode. Reads walk m_lines with m_line and m_column: CurrentEntry splits comma items through
 * readItem, and CurrentLine takes the rest of a line. Output lines gather in m_pending and reach
 * disk only in CloseFile, while appended lines are written at once. GetEntry and GetLine open,
 * read through readNth and close, so they replace whatever file was current.
 */
#include "general/file_process.h"

#include "platform/fault.h"
#include "platform/file_names.h"
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qdg {

namespace {

using platform::Fault;
using platform::FaultKind;

// Why the file cannot be opened in this mode, or empty text. Nothing is left open or changed,
// except that opening to append creates a missing file.
QString openProblem(const QString &path, OpenTypeEnum type)
{
    if (path.isEmpty())
        return QStringLiteral("Bad file name");
    const QFileInfo info(path);
    if (!info.dir().exists())
        return QStringLiteral("Path not found");
    if (info.isDir())
        return QStringLiteral("Path/File access error");
    // Only input needs an existing file; output and append may create one.
    if (type == INPUT_TYPE && !info.exists())
        return QStringLiteral("File not found");
    // Output is probed through a save file, so the old content stays untouched until CloseFile
    // writes the new lines.
    if (type == OUTPUT_TYPE) {
        QSaveFile probe(path); // writes nothing: the temporary file is dropped again
        if (!probe.open(QIODevice::WriteOnly))
            return probe.errorString();
        probe.cancelWriting();
        return {};
    }
    QFile file(path);
    // The handle only tests access and closes at return.
    const auto mode = type == INPUT_TYPE ? QIODevice::ReadOnly : QIODevice::WriteOnly | QIODevice::Append;
    if (!file.open(mode))
        return file.errorString();
    return {};
}

} // namespace

CFileProcess::~CFileProcess()
{
    // A destructor must not throw, so a failed write of pending output is only logged.
    try {
        CloseFile();
    } catch (const Fault &e) {
        qWarning("A file left open could not be written: %s", qUtf8Printable(e.message()));
    }
}

QString CFileProcess::OpenFile(QString FileName, OpenTypeEnum OpenType)
{
    // Set even when opening fails or OpenType is unknown.
    m_fileName = FileName;
    try {
        // Closing first writes the previous file's pending output; a Fault from it is returned as
        // text and the new file is not opened.
        CloseFile();
        // An unknown type leaves the object closed yet reports success with empty text.
        if (OpenType != INPUT_TYPE && OpenType != OUTPUT_TYPE && OpenType != APPEND_TYPE)
            return {};
        m_path = platform::localFilePath(FileName);
        return openCurrent(OpenType);
    } catch (const Fault &e) {
        return e.message();
    }
}

QString CFileProcess::openCurrent(OpenTypeEnum type)
{
    const QString problem = openProblem(m_path, type);
    // The mode stays Closed, since OpenFile closed the file before.
    if (!problem.isEmpty())
        return problem;
    switch (type) {
    case INPUT_TYPE:
        // The whole file is read here; a Fault from reading reaches OpenFile's catch and is
        // returned as text.
        m_lines = platform::readTextLines(m_path);
        m_line = 0;
        m_column = 0;
        m_mode = Mode::Input;
        break;
    case OUTPUT_TYPE:
        m_mode = Mode::Output;
        break;
    case APPEND_TYPE:
        m_mode = Mode::Append;
        break;
    }
    return {};
}

void CFileProcess::CloseFile()
{
    // State is reset before the write, so even when writeTextLines throws, the object is closed
    // and the pending lines are dropped.
    const Mode mode = m_mode;
    const QStringList pending = std::exchange(m_pending, {});
    m_mode = Mode::Closed;
    m_lines.clear();
    m_line = m_column = 0;
    // Append lines are already on disk and input writes nothing, so only output is written here.
    if (mode == Mode::Output)
        platform::writeTextLines(m_path, pending);
}

void CFileProcess::ClearFile(const QString &FileName)
{
    // No lines are pending, so closing writes an empty file; when the open fails, the mode is
    // Closed and nothing is written.
    OpenFile(FileName, OUTPUT_TYPE);
    CloseFile();
}

QString CFileProcess::PutEntry(const QString &entry, QString FileName, OpenTypeEnum OpenType)
{
    const QString result = OpenFile(FileName, OpenType);
    if (result.isEmpty()) {
        AddEntry(entry);
        CloseFile();
    }
    return result;
}

void CFileProcess::AddEntry(QString entry)
{
    switch (m_mode) {
    case Mode::Output:
        // Held until CloseFile, which replaces the file with all of them at once.
        m_pending.append(entry);
        break;
    case Mode::Append:
        platform::appendTextLine(m_path, entry);
        break;
    default:
        throw Fault(FaultKind::File, QStringLiteral("no file is open for output or append"));
    }
}

ReadFileResultEnum CFileProcess::CurrentLine(QString &entry)
{
    if (m_mode != Mode::Input)
        return ReadFail;
    if (atEnd())
        return ReadEOF;
    // After CurrentEntry read "a" from the line "a,b", m_column is 2 and this gives "b".
    entry = m_lines[m_line].mid(m_column);
    ++m_line;
    m_column = 0;
    return ReadSuccess;
}

ReadFileResultEnum CFileProcess::CurrentEntry(QString &entry)
{
    if (m_mode != Mode::Input)
        return ReadFail;
    if (atEnd())
        return ReadEOF;
    entry = readItem();
    return ReadSuccess;
}

QString CFileProcess::readItem()
{
    // Precondition: atEnd() is false. For the line "x,y",z the quotes give the item x,y and
    // m_column moves past the comma to z; the next call gives z and moves to the next line.
    const QString &line = m_lines[m_line];
    qsizetype i = m_column;
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
        ++i;
    QString item;
    if (i < line.size() && line[i] == u'"') {
        const qsizetype close = line.indexOf(u'"', i + 1);
        // An unclosed quote takes the rest of the line.
        item = close < 0 ? line.mid(i + 1) : line.mid(i + 1, close - i - 1);
        i = close < 0 ? line.size() : close + 1;
    }
    const qsizetype comma = line.indexOf(u',', i);
    // For a quoted item, text between the closing quote and the comma is dropped.
    if (item.isNull())
        item = line.mid(i, comma < 0 ? -1 : comma - i);
    // A trailing comma leaves m_column at the line end, so the next call gives an empty item
    // before moving on.
    if (comma < 0) {
        ++m_line;
        m_column = 0;
    } else {
        m_column = comma + 1;
    }
    return item;
}

QString CFileProcess::readNth(const QString &fileName, qint32 number, Reader read)
{
    // A failed open leaves the mode Closed, so the first read gives ReadFail; the problem text is
    // kept only for the Fault message. For a number below 1 the loop never runs and empty text is
    // returned.
    const QString problem = OpenFile(fileName, INPUT_TYPE);
    QString last;
    for (qint32 k = 0; k < number; ++k) {
        // last holds the result of the number-th successful read; GetLine on a two-line file with
        // number 3 reads twice, then gets ReadEOF and throws.
        const ReadFileResultEnum result = (this->*read)(last);
        if (result == ReadSuccess)
            continue;
        // Closed before throwing, so no half-read state is left.
        CloseFile();
        if (result == ReadEOF)
            throw Fault(FaultKind::File, QStringLiteral("'%1' ends before %2").arg(fileName).arg(number));
        throw Fault(FaultKind::File, QStringLiteral("cannot read '%1': %2").arg(fileName, problem));
    }
    CloseFile();
    return last;
}

QString CFileProcess::GetEntry(QString FileName, qint32 LineNumber)
{
    return readNth(FileName, LineNumber, &CFileProcess::CurrentEntry);
}

QString CFileProcess::GetLine(QString FileName, qint32 LineNumber)
{
    return readNth(FileName, LineNumber, &CFileProcess::CurrentLine);
}

qint32 CFileProcess::NumberOfLinesInFile(QString file_name) const
{
    // Reads the whole file to count it; m_path, m_mode and m_lines are not used.
    return qint32(platform::readTextLines(platform::localFilePath(file_name)).size());
}

void CFileProcess::DeleteLine(QString Fname, qint32 LineNumber) const
{
    const QString path = platform::localFilePath(Fname);
    // An empty path or a missing file returns without a Fault.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    QStringList lines = platform::readTextLines(path);
    if (LineNumber >= 1 && LineNumber <= lines.size())
        lines.removeAt(LineNumber - 1);
    // Written even when LineNumber matched no line.
    platform::writeTextLines(path, lines);
}

bool CFileProcess::IfFileExists(const QString &FileName) const
{
    const QString path = platform::localFilePath(FileName);
    if (path.isEmpty() || QFileInfo(path).isDir())
        return false;
    QFile file(path);
    // Opening is the test, so an existing file that cannot be read gives false.
    return file.open(QIODevice::ReadOnly);
}

} // namespace qdg
