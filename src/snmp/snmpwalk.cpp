/*
 * Reads device tables over SNMP in several shapes: a plain GETNEXT walk of a subtree, pipelined
 * GETNEXTs from starts known in advance, a column walk, and a column walk that drives one
 * follow-up reader per column. The pipelined forms share one pattern: build a RequestSet on the
 * target, hand starts to NextReader or ColumnWalk objects, then call requests.runNext() until
 * those objects report done or runNext returns false, and return their status. toInt, preparePdu
 * and getText are small helpers for single values and for starting every request.
 */
#include "snmp/snmpwalk.h"

#include "snmp/columnwalk.h"
#include "snmp/nextreader.h"
#include "snmp/requestset.h"
#include "snmp/snmpengine.h"

#include <algorithm>
#include <memory>
#include <optional>

// Only spaces and tabs count as blanks, and a sign must be followed directly by digits, so " - 5"
// and a lone "+" both throw.
int toInt(const std::string &text)
{
    size_t i = 0;
    size_t end = text.size();
    while (i < end && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    while (end > i && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    bool negative = false;
    if (i < end && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == end)
        throw NumberFormatError("'" + text + "' is not a valid integer value");
    long long value = 0;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9')
            throw NumberFormatError("'" + text + "' is not a valid integer value");
        value = value * 10 + (text[i] - '0');
        // The limit is checked on every digit, so the long long never overflows. It is 2147483648
        // rather than 2147483647 so that "-2147483648" gets through.
        if (value > 2147483648LL)
            throw NumberFormatError("'" + text + "' is not a valid integer value");
    }
    value = negative ? -value : value;
    // Catches the one positive value the loop lets pass: "2147483648" reaches 2147483648 and
    // throws here, while "-2147483648" becomes -2147483648 and is returned.
    if (value > 2147483647LL)
        throw NumberFormatError("'" + text + "' is not a valid integer value");
    return int(value);
}

void preparePdu(Pdu &pdu, const Oid &oid)
{
    pdu.clear();
    Vb vb;
    vb.set_oid(oid);
    pdu += vb;
}

std::string getText(Snmp &snmp, const CTarget &target, const Oid &oid, int *status)
{
    Pdu pdu;
    preparePdu(pdu, oid);
    // The answer is read from pdu even when the GET failed, so the caller must check status to
    // tell an empty value from a failure.
    const int result = snmp.get(pdu, target);
    if (status)
        *status = result;
    Vb vb;
    pdu.get_vb(vb, 0);
    return vb.get_printable_value();
}

int walkSubtree(Snmp &snmp, const CTarget &target, const Oid &start,
                const std::function<bool(const Vb &)> &row)
{
    // pdu is prepared once and never rebuilt. Each GETNEXT is sent with the binding that the
    // previous answer left in it.
    Pdu pdu;
    preparePdu(pdu, start);
    Oid previous = start;
    for (;;) {
        const int status = snmp.get_next(pdu, target);
        if (status != SNMP_CLASS_SUCCESS)
            return status;
        Vb vb;
        pdu.get_vb(vb, 0);
        // Both the prefix test and isBelow must hold for the binding to belong to the walk, so an
        // answer equal to start itself also ends it.
        if (vb.oid().nCompare(start.len(), start) != 0 || !vb.oid().isBelow(start))
            return SNMP_CLASS_SUCCESS;
        // An agent that answers with an OID that does not increase would
        // keep the walk going for ever.
        if (!(previous < vb.oid()))
            return SNMP_CLASS_SUCCESS;
        previous = vb.oid();
        if (!row(vb))
            return SNMP_CLASS_SUCCESS;
    }
}

int getNextEach(Snmp &snmp, const CTarget &target, const std::vector<Oid> &starts, size_t window,
                const std::function<bool(size_t index, const Vb &)> &answer)
{
    // WalkRoad() is the seed road, so this overload always sends one GETNEXT per start.
    return getNextEach(snmp, target, starts, WalkRoad(), answer, window);
}

int getNextEach(Snmp &snmp, const CTarget &target, const std::vector<Oid> &starts, const WalkRoad &road,
                const std::function<bool(size_t index, const Vb &)> &answer, size_t window)
{
    RequestSet requests(snmp, target);
    NextReader reader(requests, road, window, answer);
    for (const Oid &start : starts)
        reader.push(start);
    // close tells the reader that no further starts will come, so it can report done once the last
    // answer is in.
    reader.close();
    while (!reader.done() && requests.runNext()) {
    }
    return reader.status();
}

int walkColumn(Snmp &snmp, const CTarget &target, const Oid &start, const WalkRoad &road,
               const std::function<bool(const Vb &)> &row)
{
    RequestSet requests(snmp, target);
    ColumnWalk walk(requests, start, road, row);
    walk.begin();
    while (!walk.done() && requests.runNext()) {
    }
    return walk.status();
}

int walkAndFollow(Snmp &snmp, const CTarget &target, const Oid &index, const std::vector<Oid> &follow,
                  const WalkRoad &road, const std::function<bool(const Vb &)> &row,
                  const std::function<bool(size_t column, size_t k, const Vb &)> &answer,
                  const std::function<void()> &walked)
{
    RequestSet requests(snmp, target);
    std::vector<std::unique_ptr<NextReader>> readers;
    for (size_t column = 0; column < follow.size(); ++column) {
        readers.push_back(std::make_unique<NextReader>(
            requests, road, DefaultRequestWindow,
            [&answer, column](size_t k, const Vb &vb) { return answer(column, k, vb); }));
    }
    // The index suffix of the row before the current one, empty until the first row has been seen.
    // It sets the start of each column's next GETNEXT.
    std::optional<std::vector<uint32_t>> previous;
    ColumnWalk walk(requests, index, road, [&](const Vb &vb) {
        for (size_t column = 0; column < follow.size(); ++column) {
            std::vector<uint32_t> ids = follow[column].ids();
            if (previous)
                ids.insert(ids.end(), previous->begin(), previous->end());
            // For row k the start is the column followed by row k-1's suffix. With index rows
            // index.1 and index.2, the column is pushed for the first row and column.1 for the
            // second, and the GETNEXT from column.1 returns column.2.
            readers[column]->push(Oid(std::move(ids)));
        }
        previous = vb.oid().suffixAfter(index);
        return row(vb);
    });
    walk.begin();
    bool walkEnded = false;
    // The readers are closed only once the walk is done, because until then the row callback may
    // still push starts into them. walked runs on the first pass that sees the walk done and never
    // again.
    auto finished = [&] {
        if (!walk.done())
            return false;
        if (!walkEnded) {
            walkEnded = true;
            if (walked)
                walked();
        }
        for (auto &reader : readers) {
            reader->close();
            if (!reader->done())
                return false;
        }
        return true;
    };
    while (!finished() && requests.runNext()) {
    }
    // A walk failure takes precedence. After that, the first failing reader in column order
    // decides the status.
    if (walk.status() != SNMP_CLASS_SUCCESS)
        return walk.status();
    for (auto &reader : readers) {
        if (reader->status() != SNMP_CLASS_SUCCESS)
            return reader->status();
    }
    return SNMP_CLASS_SUCCESS;
}

std::vector<Oid> startsBefore(const Oid &column, const std::vector<std::vector<uint32_t>> &suffixes)
{
    std::vector<Oid> starts;
    starts.reserve(suffixes.size());
    // The last suffix is never used. For suffixes {1}, {5}, {9} the starts are column, column.1
    // and column.5, and their GETNEXTs reach the entries at suffixes 1, 5 and 9.
    for (size_t k = 0; k < suffixes.size(); ++k) {
        if (k == 0) {
            starts.push_back(column);
            continue;
        }
        std::vector<uint32_t> ids = column.ids();
        ids.insert(ids.end(), suffixes[k - 1].begin(), suffixes[k - 1].end());
        starts.emplace_back(ids);
    }
    return starts;
}
