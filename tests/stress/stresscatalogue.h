#pragma once

#include "tests/support/bundledcatalogue.h"

#include <QString>

#include <random>
#include <string>
#include <vector>

namespace morvane::testkit {

// Two copies of the bundled catalogue, one the program searches and one for reference runs, with
// the same damage done to both: a list line that names a missing page, the result page, a folder,
// a picture or the list itself, a blank line, a missing list, a list or a page of garbled bytes, an
// empty page, lines ended by CR alone.
class StressCatalogue final {
public:
    // The garbled bytes are drawn from `random`.
    explicit StressCatalogue(std::mt19937& random);

    QString programFolder() const { return program_.folder(); }
    const BundledCatalogue& program() const { return program_; }
    std::string referenceFolder() const { return reference_.files().folder(); }

    static int damageCount();
    static const char* damageName(int damage);

    // Damage 0 is the catalogue as bundled; any other undoes the last one first.
    void apply(int damage);
    int damage() const { return damage_; }

private:
    void restore(const std::string& name) const;
    void write(const std::string& name, const std::string& bytes) const;

    BundledCatalogue program_;
    BundledCatalogue reference_;
    std::vector<std::string> damaged_; // the harmed file's bytes, by damage
    int damage_ = 0;
};

} // namespace morvane::testkit
