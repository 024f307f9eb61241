#include "BackupArchive.h"

#include "DataFiles.h"
#include "Error.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

const QByteArray BackupArchive::Magic = QByteArrayLiteral("TRELVO-ZALOHA\r\n\x1a");

namespace {

constexpr qint64 Chunk = 1 << 20;
constexpr auto StreamVersion = QDataStream::Qt_6_0;
constexpr quint8 EntryMark = 1;
constexpr quint8 EndMark = 0;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void writeFailed(const QString &displayName, const QString &reason)
{
    throw TrelvoError(QStringLiteral("Zálohu \"%1\" nelze zapsat. Zkontrolujte, zda je na disku dost místa a zda "
                                     "máte do složky právo zápisu.\n\n%2")
                          .arg(shown(displayName), reason));
}

void writeAll(QIODevice &out, const QString &displayName, const char *data, qint64 size)
{
    while (size > 0) {
        const qint64 written = out.write(data, size);
        if (written <= 0)
            writeFailed(displayName, out.errorString());
        data += written;
        size -= written;
    }
}

void checkStream(const QDataStream &stream, QIODevice &out, const QString &displayName)
{
    if (stream.status() != QDataStream::Ok)
        writeFailed(displayName, out.errorString());
}

[[noreturn]] void notBackup(const QString &path)
{
    throw TrelvoError(QStringLiteral("Soubor \"%1\" není záloha vytvořená tímto programem.").arg(shown(path)));
}

[[noreturn]] void truncated(const QString &path)
{
    throw TrelvoError(QStringLiteral("Záloha \"%1\" je neúplná: soubor je zkrácený (například nedokončené "
                                     "kopírování). Nelze ji obnovit; použijte jinou zálohu.")
                          .arg(shown(path)));
}

[[noreturn]] void damaged(const QString &path, const QString &what)
{
    throw TrelvoError(QStringLiteral("Záloha \"%1\" je poškozená (%2 nesouhlasí s kontrolním součtem). Nelze ji "
                                     "obnovit; použijte jinou zálohu.")
                          .arg(shown(path), what));
}

} // namespace

void BackupArchive::write(QIODevice &out, const QString &displayName, const BackupHeader &header,
                          const QList<ArchiveSource> &files, const ArchiveProgress &progress)
{
    qint64 total = 0;
    for (const ArchiveSource &file : files)
        total += QFileInfo(file.path).size();
    qint64 done = 0;

    writeAll(out, displayName, Magic.constData(), Magic.size());
    QDataStream stream(&out);
    stream.setVersion(StreamVersion);
    stream.setByteOrder(QDataStream::BigEndian);
    stream << FormatVersion;

    QByteArray headerBytes;
    {
        QDataStream headerStream(&headerBytes, QIODevice::WriteOnly);
        headerStream.setVersion(StreamVersion);
        headerStream << header;
    }
    stream << headerBytes << QCryptographicHash::hash(headerBytes, QCryptographicHash::Sha256);
    checkStream(stream, out, displayName);

    for (const ArchiveSource &file : files) {
        QFile source(file.path);
        if (!source.open(QIODevice::ReadOnly))
            throw TrelvoError(QStringLiteral("Soubor \"%1\" pro zálohu nelze přečíst.\n\n%2")
                                  .arg(shown(file.path), source.errorString()));
        const qint64 size = source.size();
        stream << EntryMark << file.name << size;
        checkStream(stream, out, displayName);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        qint64 left = size;
        while (left > 0) {
            const QByteArray chunk = source.read(qMin(left, Chunk));
            if (chunk.isEmpty())
                throw TrelvoError(QStringLiteral("Soubor \"%1\" pro zálohu nelze přečíst celý.\n\n%2")
                                      .arg(shown(file.path), source.errorString()));
            hash.addData(chunk);
            writeAll(out, displayName, chunk.constData(), chunk.size());
            left -= chunk.size();
            done += chunk.size();
            if (progress && total > 0)
                progress(double(done) / double(total));
        }
        stream << hash.result();
        checkStream(stream, out, displayName);
    }
    stream << EndMark << quint32(files.size());
    checkStream(stream, out, displayName);
    if (progress)
        progress(1.0);
}

void BackupArchive::writeFile(const QString &path, const BackupHeader &header, const QList<ArchiveSource> &files,
                              const ArchiveProgress &progress)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        writeFailed(path, file.errorString());
    try {
        write(file, path, header, files, progress);
    } catch (...) {
        file.cancelWriting();  // the partial file is removed
        throw;
    }
    if (!file.commit())
        writeFailed(path, file.errorString());
    MakePrivate(path);
}

BackupArchive BackupArchive::read(const QString &path, const ArchiveProgress &progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TrelvoError(QStringLiteral("Soubor \"%1\" nelze otevřít.\n\n%2").arg(shown(path), file.errorString()));
    BackupArchive archive;
    archive.m_path = path;
    archive.m_fileSize = file.size();

    if (file.read(Magic.size()) != Magic)
        notBackup(path);
    QDataStream stream(&file);
    stream.setVersion(StreamVersion);
    stream.setByteOrder(QDataStream::BigEndian);
    quint16 version = 0;
    stream >> version;
    if (stream.status() != QDataStream::Ok)
        truncated(path);
    if (version > FormatVersion)
        throw TrelvoError(QStringLiteral("Záloha \"%1\" má novější formát (verze %2), než jaký zná tato verze "
                                         "programu (verze %3). Obnovte ji v novější verzi programu.")
                              .arg(shown(path))
                              .arg(version)
                              .arg(FormatVersion));
    if (version == 0)
        notBackup(path);

    QByteArray headerBytes;
    QByteArray headerHash;
    stream >> headerBytes >> headerHash;
    if (stream.status() != QDataStream::Ok)
        truncated(path);
    if (QCryptographicHash::hash(headerBytes, QCryptographicHash::Sha256) != headerHash)
        damaged(path, QStringLiteral("záhlaví"));
    {
        QDataStream headerStream(headerBytes);
        headerStream.setVersion(StreamVersion);
        headerStream >> archive.m_header;
        if (headerStream.status() != QDataStream::Ok)
            damaged(path, QStringLiteral("záhlaví"));
    }

    for (;;) {
        quint8 mark = EndMark;
        stream >> mark;
        if (stream.status() != QDataStream::Ok)
            truncated(path);
        if (mark == EndMark)
            break;
        if (mark != EntryMark)
            damaged(path, QStringLiteral("obsah"));
        Entry entry;
        stream >> entry.name >> entry.size;
        if (stream.status() != QDataStream::Ok)
            truncated(path);
        entry.offset = file.pos();
        if (entry.size < 0 || entry.offset + entry.size > archive.m_fileSize)
            truncated(path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        qint64 left = entry.size;
        while (left > 0) {
            const QByteArray chunk = file.read(qMin(left, Chunk));
            if (chunk.isEmpty())
                truncated(path);
            hash.addData(chunk);
            left -= chunk.size();
            if (progress && archive.m_fileSize > 0)
                progress(double(file.pos()) / double(archive.m_fileSize));
        }
        QByteArray stored;
        stream >> stored;
        if (stream.status() != QDataStream::Ok)
            truncated(path);
        if (stored != hash.result())
            damaged(path, QStringLiteral("soubor %1").arg(entry.name));
        archive.m_entries << entry;
    }
    quint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok)
        truncated(path);
    if (count != quint32(archive.m_entries.size()))
        damaged(path, QStringLiteral("počet souborů"));
    if (progress)
        progress(1.0);
    return archive;
}

QStringList BackupArchive::entryNames() const
{
    QStringList names;
    for (const Entry &entry : m_entries)
        names << entry.name;
    return names;
}

bool BackupArchive::contains(const QString &name) const
{
    return entryNames().contains(name);
}

const BackupArchive::Entry &BackupArchive::entry(const QString &name) const
{
    for (const Entry &entry : m_entries)
        if (entry.name == name)
            return entry;
    throw TrelvoError(QStringLiteral("Záloha \"%1\" neobsahuje soubor %2.").arg(shown(m_path), name));
}

QByteArray BackupArchive::bytes(const QString &name) const
{
    const Entry &found = entry(name);
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(found.offset))
        throw TrelvoError(QStringLiteral("Soubor \"%1\" nelze přečíst.\n\n%2").arg(shown(m_path), file.errorString()));
    const QByteArray data = file.read(found.size);
    if (data.size() != found.size)
        truncated(m_path);
    return data;
}

void BackupArchive::extract(const QString &name, const QString &target, const ArchiveProgress &progress) const
{
    const Entry &found = entry(name);
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(found.offset))
        throw TrelvoError(QStringLiteral("Soubor \"%1\" nelze přečíst.\n\n%2").arg(shown(m_path), file.errorString()));
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        writeFailed(target, out.errorString());
    qint64 left = found.size;
    while (left > 0) {
        const QByteArray chunk = file.read(qMin(left, Chunk));
        if (chunk.isEmpty()) {
            out.cancelWriting();
            truncated(m_path);
        }
        if (out.write(chunk) != chunk.size()) {
            const QString reason = out.errorString();
            out.cancelWriting();
            writeFailed(target, reason);
        }
        left -= chunk.size();
        if (progress && found.size > 0)
            progress(1.0 - double(left) / double(found.size));
    }
    if (!out.commit())
        writeFailed(target, out.errorString());
    MakePrivate(target);
}
