// The plant's fixed records: companies, lines, families, markets, chambers and addresses.
#pragma once

#include <QString>

#include <array>
#include <span>
#include <vector>

namespace korva::plantdb {

struct CompanyRecord {
    int code;
    QString name;
    QString sif;
    QString city;
    QString state;
    QString logoInitials; ///< empty: the company has no logo
    quint32 logoColour;
    int emissionDateFlag; ///< DATA_EMISSAO_RELATORIO; -1 stores null
    int slaughterShare;   ///< percent of the weighings
};

struct LineRecord {
    int id;
    int company;
    QString description;
    QString sif;            ///< empty stores null
    QString productionSite; ///< empty stores null
    bool active;
    QString processType;
};

/// Kinds of product family; each company has one family of each kind.
enum class FamilyKind { HindQuarter, HindQuarterWithFlank, Flank, ForeQuarter, Trimmings };
constexpr int familyKindCount = 5;

struct FamilyKindRecord {
    QString description;
    int traceabilityReference;
};

struct DestinationRecord {
    int id;
    QString abbreviation;
    QString description;
    QString classification;
    QString type;
    bool internalMarket;
    int share; ///< relative weight among slaughter lots
};

struct ChamberRecord {
    int id;
    int company;
    int number;
    QString description;
    QString type; ///< "S" is a sequestration chamber
};

struct AddressRecord {
    int id;
    int company;
    int chamber; ///< 0: an address outside any chamber
    QString description;
    int share; ///< relative weight among the company's carcasses
};

struct UserAccessRecord {
    QString user;
    int company;
};

/// The database user the demo connects as.
inline const QString demoUser = QStringLiteral("KORVA_DEMO");

std::span<const CompanyRecord> companies();
std::span<const LineRecord> lines();
const FamilyKindRecord& familyKind(FamilyKind kind);
std::span<const DestinationRecord> destinations();
std::span<const ChamberRecord> chambers();
std::span<const AddressRecord> addresses();
std::span<const UserAccessRecord> userAccess();

/// Lines that debone (active, process type "M"); an index into this list is a production slot.
std::span<const LineRecord* const> productionLines();
/// The production slots of one company's lines.
std::vector<int> productionSlotsOf(int company);

/// Key and code of a company's family of one kind.
int familyId(int companyIndex, FamilyKind kind);
int familyCode(int company, FamilyKind kind);

} // namespace korva::plantdb
