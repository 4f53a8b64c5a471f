#pragma once

#include "snmp/snmp.h"
#include "snmp/walkroad.h"

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// The value text of a binding was needed as a number and is none.
class NumberFormatError final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Converts decimal text (optional sign, surrounding blanks allowed) to an
// int; throws NumberFormatError for anything else, the empty text included.
int toInt(const std::string &text);

// Puts one binding for oid into a cleared PDU, the way every request starts.
void preparePdu(Pdu &pdu, const Oid &oid);

// Reads one object with a GET; the printable value of the answer (empty
// after a failure). status receives the request's status.
std::string getText(Snmp &snmp, const CTarget &target, const Oid &oid, int *status = nullptr);

// Walks the subtree below start with GETNEXT, calling row for every binding
// inside it; row returns false to stop. The walk also ends at the first
// OID outside the subtree and at the first failed request, so a device that
// stops answering cannot keep it going. Returns the status of the last
// request (0 when the walk left the subtree normally or was stopped).
int walkSubtree(Snmp &snmp, const CTarget &target, const Oid &start,
                const std::function<bool(const Vb &)> &row);

// Sends one GETNEXT from each of starts, keeping up to window of them in
// flight at once, and calls answer for each binding in the order of starts.
// Stops at the first failed request (its status is returned, the answers
// after it are dropped) or when answer returns false; 0 otherwise. Used
// where the next start is known without waiting for the previous answer,
// which turns a chain of round trips into a pipeline.
int getNextEach(Snmp &snmp, const CTarget &target, const std::vector<Oid> &starts, size_t window,
                const std::function<bool(size_t index, const Vb &)> &answer);

// GETNEXTs a reader keeps in flight on the seed road when its starts are
// known in advance.
inline constexpr size_t DefaultRequestWindow = 8;

// Walks the subtree below start like walkSubtree: the same rows in the same
// order, the same end and the same status. On the way it sends requests
// ahead where the rows are indexed by one sub-identifier (see ColumnWalk),
// and on the bulk road it reads with GETBULK. Use it for walks that read
// the whole table; a walk that stops at its first rows gains little.
int walkColumn(Snmp &snmp, const CTarget &target, const Oid &start, const WalkRoad &road,
               const std::function<bool(const Vb &)> &row);

// getNextEach on a road: one GETNEXT per start on the seed road (window in
// flight), runs of rising starts read by one GETBULK on the bulk road. The
// answers are those of one GETNEXT per start either way.
int getNextEach(Snmp &snmp, const CTarget &target, const std::vector<Oid> &starts, const WalkRoad &road,
                const std::function<bool(size_t index, const Vb &)> &answer,
                size_t window = DefaultRequestWindow);

// Walks index (as walkColumn) and reads along it, for each column of
// follow, one GETNEXT per row of the walk: the k-th from the column
// followed by the index of row k-1 (the column itself for k = 0), so that
// it returns the column's entry of row k when the columns belong to the
// same table. These requests go out as soon as their start is known, right
// behind the walk. row sees the walk's rows in order; answer sees, for each
// column in turn, its answers in the order of the rows, possibly while the
// walk goes on; walked, when given, runs once when the walk has ended,
// before the answers that come after. A reader ends at its first failed
// request or when answer returns false. Returns the walk's status, or else
// the first reader's failure.
int walkAndFollow(Snmp &snmp, const CTarget &target, const Oid &index, const std::vector<Oid> &follow,
                  const WalkRoad &road, const std::function<bool(const Vb &)> &row,
                  const std::function<bool(size_t column, size_t k, const Vb &)> &answer,
                  const std::function<void()> &walked = {});

// The GETNEXT starts that visit, one by one, the entries after each of
// suffixes in a column: the column itself, then column.suffix for all but
// the last one.
std::vector<Oid> startsBefore(const Oid &column, const std::vector<std::vector<uint32_t>> &suffixes);
