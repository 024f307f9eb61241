#include "SqlTrace.h"

#include "DataFiles.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

void SqlTrace::setFileName(const QString &fileName)
{
    m_fileName = fileName;
    m_failureReported = false;
    // A file left over-full by an earlier run starts the new run in a fresh file.
    if (!m_fileName.isEmpty() && QFileInfo(m_fileName).size() > MaxFileSize)
        rotate();
}

void SqlTrace::log(const QString &kind, const QString &text)
{
    if (m_inBulk && kind == QLatin1String("Execute")) {
        if (m_bulkCount++ == 0)
            m_bulkFirst = text;
        return;
    }
    record(kind, text);
}

void SqlTrace::beginBulk(const QString &what)
{
    m_inBulk = true;
    m_bulkWhat = what;
    m_bulkFirst.clear();
    m_bulkCount = 0;
}

void SqlTrace::endBulk()
{
    if (!m_inBulk)
        return;
    m_inBulk = false;
    if (m_bulkCount > 0)
        record(QStringLiteral("Execute"),
               QStringLiteral("%1: %2 příkazů, první: %3").arg(m_bulkWhat).arg(m_bulkCount).arg(m_bulkFirst));
    m_bulkFirst.clear();
}

void SqlTrace::record(const QString &kind, const QString &text)
{
    QString flat = text;
    flat.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))
        + QLatin1Char(' ') + kind + QStringLiteral(": ") + flat;
    m_events.push_back(line);
    while (m_events.size() > MaxTraceCount)
        m_events.pop_front();
    append(line);
}

bool SqlTrace::rotate()
{
    QFile::remove(olderFileName());
    return QFile::rename(m_fileName, olderFileName()) || QFile::remove(m_fileName);
}

void SqlTrace::append(const QString &line)
{
    if (m_fileName.isEmpty())
        return;
    QByteArray bytes = line.toUtf8();
    if (bytes.size() > MaxLineBytes) {
        // Cut on a character boundary: UTF-8 continuation bytes are 10xxxxxx.
        qsizetype cut = MaxLineBytes - 4;
        while (cut > 0 && (uchar(bytes.at(cut)) & 0xC0) == 0x80)
            --cut;
        bytes = bytes.left(cut) + " ...";
    }
    bytes += "\r\n";
    const QFileInfo info(m_fileName);
    if (info.exists() && info.size() + bytes.size() > MaxFileSize)
        rotate();
    QFile file(m_fileName);
    const bool isNew = !QFileInfo::exists(m_fileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (isNew)
            MakePrivate(m_fileName);
        if (file.write(bytes) == bytes.size())
            return;
    }
    if (!m_failureReported) {
        m_failureReported = true;
        if (onWriteFailure)
            onWriteFailure(QStringLiteral("Do souboru záznamu databázových příkazů \"%1\" nelze zapisovat (%2). "
                                          "Program pracuje dál, záznam se nyní vede jen v paměti.")
                               .arg(m_fileName, file.errorString()));
    }
}
