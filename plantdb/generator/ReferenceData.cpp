/*
 * Holds the fixed master data of the seeded plant and the rules that derive ids and production
 * slots from it. The tables are function-local statics, built at the first call and kept until the
 * program ends, so the returned spans and pointers stay valid. Records refer to one another by
 * plain numbers, and some positions carry meaning too: a company's index enters familyId(), and a
 * line's place in productionLines() is its slot.
 */
#include "plantdb/generator/ReferenceData.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace korva::plantdb {

// Rows are found by position as well as by code, so inserting a company in the middle would shift
// the family ids of those after it.
std::span<const CompanyRecord> companies() {
    static const std::array<CompanyRecord, 3> records = {{
        {1, u"FRIGORÍFICO KORVA LTDA"_s, u"1234"_s, u"ARAGUAÍNA"_s, u"TO"_s, u"FK"_s, 0x8B1A1A, 1,
         65},
        {2, u"KORVA CARNES DO SUL S.A."_s, u"2345"_s, u"BAGÉ"_s, u"RS"_s, u"KC"_s, 0x1F4E79, 0, 30},
        {3, u"FRIGORÍFICO VALE VERDE S.A."_s, u"3456"_s, u"CUIABÁ"_s, u"MT"_s, {}, 0, -1, 5},
    }};
    return records;
}

std::span<const LineRecord> lines() {
    // Line 1 has its own inspection number and site, line 2 neither (the company's are
    // printed), line 5 a number but no site.
    static const std::array<LineRecord, 7> records = {{
        {1, 1, u"DESOSSA 1"_s, u"1234"_s, u"UNIDADE ARAGUAÍNA"_s, true, u"M"_s},
        {2, 1, u"DESOSSA 2"_s, {}, {}, true, u"M"_s},
        {3, 1, u"DESOSSA 3 (DESATIVADA)"_s, {}, {}, false, u"M"_s},
        {4, 1, u"ABATE"_s, {}, {}, true, u"A"_s},
        {5, 2, u"DESOSSA"_s, u"2345"_s, {}, true, u"M"_s},
        {6, 2, u"EMBUTIDOS"_s, {}, {}, true, u"I"_s},
        {7, 3, u"DESOSSA"_s, u"3456"_s, u"UNIDADE CUIABÁ"_s, true, u"M"_s},
    }};
    return records;
}

const FamilyKindRecord& familyKind(FamilyKind kind) {
    // The enum value is used directly as the index, without a range check, so the records must
    // stand in the order of FamilyKind.
    static const std::array<FamilyKindRecord, familyKindCount> records = {{
        {u"TRASEIRO ESPECIAL"_s, 1},
        {u"TRASEIRO SERROTE"_s, 1},
        {u"PONTA DE AGULHA"_s, 2},
        {u"DIANTEIRO"_s, 3},
        {u"RECORTE INDUSTRIAL"_s, 4},
    }};
    return records[static_cast<std::size_t>(kind)];
}

std::span<const DestinationRecord> destinations() {
    // Exactly one destination is of type 'P' and internal market: the entry lots report
    // under it.
    static const std::array<DestinationRecord, 6> records = {{
        {1, u"M.I."_s, u"MERCADO INTERNO"_s, u"MI"_s, u"P"_s, true, 40},
        {2, u"U.E."_s, u"UNIÃO EUROPEIA"_s, u"UE"_s, u"P"_s, false, 15},
        {3, u"CHINA"_s, u"REPÚBLICA POPULAR DA CHINA"_s, u"CN"_s, u"P"_s, false, 20},
        {4, u"L.G."_s, u"LISTA GERAL"_s, u"LG"_s, u"P"_s, false, 12},
        {5, u"HILTON"_s, u"COTA HILTON"_s, u"UE"_s, u"P"_s, false, 5},
        {6, u"M.I.S."_s, u"MERCADO INTERNO SEM SELO"_s, u"MI"_s, u"S"_s, true, 8},
    }};
    return records;
}

std::span<const ChamberRecord> chambers() {
    // The first number is the id that addresses() refers to, the second the company; the third
    // restarts within a company.
    static const std::array<ChamberRecord, 9> records = {{
        {1, 1, 1, u"CÂMARA 01 - RESFRIAMENTO"_s, u"R"_s},
        {2, 1, 2, u"CÂMARA 02 - RESFRIAMENTO"_s, u"R"_s},
        {3, 1, 3, u"CÂMARA 03 - RESFRIAMENTO"_s, u"R"_s},
        {4, 1, 9, u"CÂMARA 09 - SEQUESTRO"_s, u"S"_s},
        {5, 2, 1, u"CÂMARA 01 - RESFRIAMENTO"_s, u"R"_s},
        {6, 2, 2, u"CÂMARA 02 - RESFRIAMENTO"_s, u"R"_s},
        {7, 2, 8, u"CÂMARA 08 - SEQUESTRO"_s, u"S"_s},
        {8, 3, 1, u"CÂMARA 01 - RESFRIAMENTO"_s, u"R"_s},
        {9, 3, 2, u"CÂMARA 02 - RESFRIAMENTO"_s, u"R"_s},
    }};
    return records;
}

std::span<const AddressRecord> addresses() {
    // The third number is a chamber id of the same company, or 0 for a place outside the chambers,
    // such as the dispatch platforms.
    static const std::array<AddressRecord, 16> records = {{
        {1, 1, 1, u"CAM01 TRILHO 01"_s, 20},
        {2, 1, 1, u"CAM01 TRILHO 02"_s, 20},
        {3, 1, 2, u"CAM02 TRILHO 01"_s, 20},
        {4, 1, 2, u"CAM02 TRILHO 02"_s, 15},
        {5, 1, 3, u"CAM03 TRILHO 01"_s, 15},
        {6, 1, 4, u"CAM09 SEQUESTRO"_s, 5},
        {7, 1, 0, u"PLATAFORMA DE EXPEDIÇÃO"_s, 3},
        {8, 1, 0, u"CORREDOR DA DESOSSA"_s, 2},
        {9, 2, 5, u"CAM01 TRILHO 01"_s, 35},
        {10, 2, 6, u"CAM02 TRILHO 01"_s, 35},
        {11, 2, 6, u"CAM02 TRILHO 02"_s, 20},
        {12, 2, 7, u"CAM08 SEQUESTRO"_s, 6},
        {13, 2, 0, u"PLATAFORMA DE EXPEDIÇÃO"_s, 4},
        {14, 3, 8, u"CAM01 TRILHO 01"_s, 45},
        {15, 3, 9, u"CAM02 TRILHO 01"_s, 45},
        {16, 3, 0, u"PLATAFORMA DE EXPEDIÇÃO"_s, 10},
    }};
    return records;
}

std::span<const UserAccessRecord> userAccess() {
    // The demo user has no row for company 3, while KORVA_AUDITOR has one for each of the three
    // companies.
    static const std::array<UserAccessRecord, 5> records = {{
        {demoUser, 1},
        {demoUser, 2},
        {u"KORVA_AUDITOR"_s, 1},
        {u"KORVA_AUDITOR"_s, 2},
        {u"KORVA_AUDITOR"_s, 3},
    }};
    return records;
}

std::span<const LineRecord* const> productionLines() {
    static const std::vector<const LineRecord*> slots = [] {
        std::vector<const LineRecord*> result;
        for (const LineRecord& line : lines()) {
            if (line.active && line.processType == u"M")
                result.push_back(&line);
        }
        return result;
    }();
    return slots;
}

// Returns slot numbers, not line ids: company 1 gives 0 and 1, company 2 gives 2. A company
// without a matching line gives an empty list.
std::vector<int> productionSlotsOf(int company) {
    std::vector<int> result;
    const auto slots = productionLines();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i]->company == company)
            result.push_back(static_cast<int>(i));
    }
    return result;
}

// Numbers the families without gaps from 1. With five kinds, the first company has ids 1 to 5 and
// the second starts at 6. The argument is the position in companies(), not the code.
int familyId(int companyIndex, FamilyKind kind) {
    return companyIndex * familyKindCount + static_cast<int>(kind) + 1;
}

// Takes the company code, unlike familyId(). Company 2 with kind value 3 gives 204; codes stay
// distinct as long as there are at most 100 kinds.
int familyCode(int company, FamilyKind kind) {
    return company * 100 + static_cast<int>(kind) + 1;
}

} // namespace korva::plantdb
