#pragma once
// The two alphabets of the credential character substitution (CStringValues::Code/DeCode).
// Every library that substitutes reads them here, so text coded by one is decoded by another.
//
// They live in the user's settings (organisation "Marvane", application "Marvane", keys
// "Substitution/PlainAlphabet" and "Substitution/PermutedAlphabet"). A missing or unusable pair
// gives the built-in defaults. A usable pair: 58 characters each, every character once, the
// same characters in both, and none of ",", CR or LF (so coded text never splits a list or a line).

#include <QString>

namespace qdg {

struct SubstitutionAlphabets
{
    QString plain;
    QString permuted;
};

constexpr int kSubstitutionAlphabetLength = 58;

SubstitutionAlphabets substitutionAlphabets();
SubstitutionAlphabets defaultSubstitutionAlphabets();
bool isUsableSubstitution(const SubstitutionAlphabets &alphabets);

} // namespace qdg
