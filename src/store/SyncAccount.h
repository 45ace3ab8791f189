#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace kelvaro {

// The calendar account the running program syncs with, kept in a small file of its own beside
// the settings file ("Sync.dat"), so that the settings file keeps its lines. No password: that
// lives in the desktop's keyring.
struct SyncAccount {
    QUrl server; // as the user typed it: a calendar's address or the server's
    QString user;
    QUrl calendar;            // the calendar chosen (or made) in the dialog
    int intervalMinutes = 15; // how often the running program syncs
    // Certificates the user accepted although they do not verify, each for its server alone:
    // "host:port SHA-256-fingerprint" (the fingerprint as colon-separated hex).
    QStringList trustedCertificates;
};

// The account file beside the settings file optionsFile: UTF-8 "key=value" lines a person can
// read and edit (server, user, calendar, interval, one "trust" line per certificate); "#" starts a
// comment, unknown keys are passed over, an interval outside 1..1440 minutes reads as 15.
QString syncAccountPath(const QString& optionsFile);

enum class AccountRead { Missing, Read, Damaged };

// Reads the account. A damaged file is copied aside and counts as missing (said by the caller).
AccountRead readSyncAccount(const QString& optionsFile, SyncAccount* account);
// The same, with *keptAside set to the copy of a damaged file (empty when none could be made), for
// the caller's message.
AccountRead readSyncAccount(const QString& optionsFile, SyncAccount* account, QString* keptAside);

// Writes it in one step; false with *error set when it could not be written.
bool writeSyncAccount(const QString& optionsFile, const SyncAccount& account, QString* error);

// Deletes the account file: the user no longer syncs. A file already gone is success.
bool removeSyncAccount(const QString& optionsFile, QString* error);

// The name the account's password is kept under in the keyring: "user@host", with ":port" when
// the address names one, so that two servers on one computer keep two passwords.
QString keyringAccountName(const SyncAccount& account);

} // namespace kelvaro
