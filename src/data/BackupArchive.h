#pragma once

// The backup file (".trz"): one file holding a database backup and the files
// that belong with it, behind a header that says what the backup holds.
//
// Format 2, written now: the contents are compressed with zstd and, when the
// user gives a password, encrypted and authenticated with libsodium
// (Argon2id key from the password, XChaCha20-Poly1305 secret stream).
//
//   16 bytes  magic "TRELVO-ZALOHA" CR LF 0x1A
//   quint16   format version (big-endian)
//   quint8    0 compressed, 1 compressed and encrypted
//   encrypted only:
//     quint32 Argon2id passes, quint32 Argon2id memory in KiB, 16 bytes salt,
//     24 bytes header of the secret stream, 32 bytes key check (BLAKE2b of a
//     fixed text keyed with the key: a wrong password is told apart from damage)
//   32 bytes  BLAKE2b of everything above (a damaged head is told apart from a
//             wrong password)
//   frames    quint32 length (top bit set on the last frame), then that many
//             bytes of the compressed contents; encrypted, each frame is one
//             message of the secret stream (the first authenticates the head as
//             well, the last is tagged final), so a cut file or a changed byte
//             anywhere is refused
//
// The contents, in QDataStream form (Qt 6.0):
//   header    QByteArray holding QMap<QString, QString> (kind, company name,
//             date, counts, ...), then QByteArray BLAKE2b of it
//   entries   per file: quint8 1, QString name, then pieces (qint32 length,
//             the bytes) ending with length 0, then QByteArray BLAKE2b of the bytes
//   end       quint8 0, quint32 number of entries
//
// Format 1, written by earlier versions and still read: after the version the
// contents lie in the clear, with a SHA-256 instead of BLAKE2b and each entry's
// bytes after its qint64 size instead of in pieces.
//
// A file is accepted only when every part is there and every checksum agrees,
// so a truncated or damaged backup is refused before anything is restored.

#include "Error.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>

class EntryHash;
class QDataStream;
class QIODevice;

using BackupHeader = QMap<QString, QString>;

// A file to put into the archive: its name inside and where it is read from.
struct ArchiveSource
{
    QString name;
    QString path;
};

// How far the work has got, 0 to 1.
using ArchiveProgress = std::function<void(double done)>;

// The password does not open the encrypted backup (or was not given).
class WrongBackupPassword : public TrelvoError
{
public:
    using TrelvoError::TrelvoError;
};

class ArchiveReader;

// Writes an archive entry by entry. An empty password writes it unencrypted.
// Every function throws TrelvoError naming the file when the device refuses a
// write (a full disk) or a source cannot be read.
class BackupArchiveWriter
{
public:
    BackupArchiveWriter(QIODevice &out, const QString &displayName, const BackupHeader &header,
                        const QString &password = QString());
    ~BackupArchiveWriter();
    BackupArchiveWriter(const BackupArchiveWriter &) = delete;
    BackupArchiveWriter &operator=(const BackupArchiveWriter &) = delete;

    // An entry of unknown length: begin, any number of writes, end.
    void beginEntry(const QString &name);
    void write(const char *data, qint64 size);
    void endEntry();
    // The whole file `source.path` as one entry.
    void addFile(const ArchiveSource &source, const ArchiveProgress &progress = {});
    // Writes the end; the archive is complete only after this.
    void finish();

private:
    friend class BackupArchive;
    class Payload;
    void check();

    QString m_displayName;
    std::unique_ptr<Payload> m_payload;
    std::unique_ptr<QDataStream> m_stream;
    std::unique_ptr<EntryHash> m_hash;
    quint32 m_entries = 0;
    bool m_inEntry = false;
    QByteArray m_key;  // derived from the password; empty when unencrypted
};

// A stored entry read once more from the file, checked as it is read.
class ArchiveEntryStream
{
public:
    ~ArchiveEntryStream();
    // Reads up to `max` bytes; 0 at the end of the entry, once its checksum
    // agreed. Throws TrelvoError when the file is cut or damaged.
    qint64 read(char *data, qint64 max);
    // The part of the file read so far, 0 to 1.
    double progress() const;

private:
    friend class BackupArchive;
    explicit ArchiveEntryStream(std::unique_ptr<ArchiveReader> reader);
    std::unique_ptr<ArchiveReader> m_reader;
};

class BackupArchive
{
public:
    static constexpr quint16 FormatVersion = 2;
    static const QByteArray Magic;
    // The cost of the key derivation written into new backups: three passes
    // over 64 MiB, about a second on an ordinary computer.
    static constexpr quint32 KeyPasses = 3;
    static constexpr quint32 KeyMemoryKiB = 64 * 1024;

    // Writes the files into the archive file `path` as a whole or not at all:
    // the file appears only once everything is written, and a failed write
    // (no write access, a full disk) leaves no partial file behind. `fill`
    // adds the entries. Then reads the file back and checks it as a restore
    // would, and gives it.
    static BackupArchive writeFile(const QString &path, const BackupHeader &header, const QString &password,
                                   const std::function<void(BackupArchiveWriter &)> &fill,
                                   const ArchiveProgress &checkProgress = {});

    // Whether the backup at `path` is encrypted, so that a password must be
    // asked for. Throws TrelvoError when it is no backup, or its head is cut,
    // damaged or of a newer format.
    static bool isEncrypted(const QString &path);

    // Reads and checks the archive at `path` from end to end. Throws
    // WrongBackupPassword when it is encrypted and `password` does not open
    // it, TrelvoError when it is not a backup, is truncated or damaged, or has
    // a newer format.
    static BackupArchive read(const QString &path, const QString &password = QString(),
                              const ArchiveProgress &progress = {});

    BackupArchive();
    ~BackupArchive();
    BackupArchive(BackupArchive &&) noexcept;
    BackupArchive &operator=(BackupArchive &&) noexcept;

    QString path() const { return m_path; }
    qint64 fileSize() const { return m_fileSize; }
    bool encrypted() const { return m_encrypted; }
    int formatVersion() const { return m_version; }
    const BackupHeader &header() const { return m_header; }
    QStringList entryNames() const;
    bool contains(const QString &name) const;
    // The bytes of a small entry (kept from the check).
    QByteArray bytes(const QString &name) const;
    // Opens an entry to be read once more from the file. Throws TrelvoError.
    std::unique_ptr<ArchiveEntryStream> open(const QString &name) const;

private:
    // Reads with the password, or with a key already derived from it.
    static BackupArchive read(const QString &path, const QString &password, const QByteArray &key,
                              const ArchiveProgress &progress);

    QString m_path;
    qint64 m_fileSize = 0;
    bool m_encrypted = false;
    int m_version = 0;
    BackupHeader m_header;
    QStringList m_names;
    QMap<QString, QByteArray> m_smallEntries;
    QByteArray m_key;  // the key derived from the password, kept to read entries again
};
