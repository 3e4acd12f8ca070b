/*
 * Supplies the alphabet pair for the credential substitution. substitutionAlphabets reads a stored
 * pair from the user's settings and checks it with isUsableSubstitution. When both keys are
 * absent, or the pair fails the check, it falls back to defaultSubstitutionAlphabets, warning in
 * the second case.
 */
#include "general/substitution_alphabets.h"

#include <QSettings>
#include <QSet>
#include <QtDebug>

namespace qdg {

namespace {

QSet<QChar> characterSet(const QString &text)
{
    return QSet<QChar>(text.begin(), text.end());
}

} // namespace

SubstitutionAlphabets defaultSubstitutionAlphabets()
{
    return {QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUV"),
            QStringLiteral("A7wVjsztOqGUbxkcQTlCogpFrJMuIKdNeLH0aRBfvh69yi3PSEnD25m184")};
}

bool isUsableSubstitution(const SubstitutionAlphabets &alphabets)
{
    const QString &plain = alphabets.plain;
    if (plain.size() != kSubstitutionAlphabetLength || alphabets.permuted.size() != kSubstitutionAlphabetLength)
        return false;
    const QSet<QChar> chars = characterSet(plain);
    // Equal lengths, no repeats in the plain string and equal character sets together mean the
    // permuted string has no repeats either, so each plain character maps to exactly one permuted
    // one.
    if (chars.size() != plain.size() || characterSet(alphabets.permuted) != chars)
        return false;
    return !chars.contains(u',') && !chars.contains(u'\r') && !chars.contains(u'\n');
}

SubstitutionAlphabets substitutionAlphabets()
{
    const QSettings settings(QStringLiteral("Marvane"), QStringLiteral("Marvane"));
    // The defaults are silent only when both keys are absent; a single key reads the other as
    // empty text, which fails the check and gives the warning.
    if (!settings.contains(QStringLiteral("Substitution/PlainAlphabet"))
        && !settings.contains(QStringLiteral("Substitution/PermutedAlphabet")))
        return defaultSubstitutionAlphabets();
    const SubstitutionAlphabets stored{settings.value(QStringLiteral("Substitution/PlainAlphabet")).toString(),
                                       settings.value(QStringLiteral("Substitution/PermutedAlphabet")).toString()};
    if (isUsableSubstitution(stored))
        return stored;
    qWarning("The substitution alphabets in the settings are unusable; the built-in ones are used.");
    return defaultSubstitutionAlphabets();
}

} // namespace qdg
