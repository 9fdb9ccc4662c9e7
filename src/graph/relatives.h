// Relative and family records of the relative graph, the graph's state
// (load-order list, buckets, marks, limits, the sink of its lines, the name
// index of the whole file, the arena), and the routines that make records:
// getinv, getmrr, duprin.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "database/records.h"
#include "graph/arena.h"
#include "graph/name_index.h"
#include "platform/text_blocks.h"
#include "platform/zero_table.h"

namespace kinkit {

/// A family of the graph (below).
struct mrrtyp;

/// A relative: one instance of a person reached along one path. The fields
/// a report reads of every instance (the term's gu, gd, sp, mthr, sex; tie,
/// nxd) come first, so that most instances are read in one cache line. The
/// stored display name is kept once per person, not per instance: nme(r).
/// A relative with sp 0 (the start, a child) has a younger sibling and no
/// family it was taken into, every other one the reverse, so the two share
/// one link: ysib(r) and tiemrf(r).
struct reltyp {
  int16_t rin = 0;           ///< record number in the individual file
  int16_t gu = 0;            ///< generations up
  int16_t gd = 0;            ///< generations down
  int16_t sp = 0;            ///< -2 spouse; parents' mrin (negated: mother with father)
  char sex = 0;              ///< 'M', 'F' or as stored
  int16_t mthr = 0;          ///< 1: loaded as a mother, never a married-in spouse
  int16_t dup = 0;           ///< 1: further instance
  int16_t owm = 0;           ///< first own marriage (ownmarr)
  reltyp* tie = nullptr;     ///< the relative this one was reached from (null: the start)
  reltyp* nxd = nullptr;     ///< next instance
  reltyp* nxs = nullptr;     ///< bucket chain, or the first instance
  reltyp* nxr = nullptr;     ///< next in load order
  mrrtyp* fsmrf = nullptr;   ///< first own family
  /// With sp 0 the next younger sibling loaded (a reltyp), else the family it
  /// was reached through from its tie (an mrrtyp); read through ysib and tiemrf.
  void* ystm = nullptr;
  int32_t sqn = 0;           ///< load-order number, from 1
  int16_t prm = 0;           ///< parents' marriage (parmarr)
};

/// A family of the graph: a marriage with its partners and children.
struct mrrtyp {
  int16_t mrin = 0;          ///< record number in the marriage file
  int32_t sqn = 0;           ///< creation number within the load, from 1
  reltyp* fsch = nullptr;    ///< oldest child loaded
  reltyp* hu = nullptr;      ///< husband loaded (null: none)
  reltyp* wf = nullptr;      ///< wife loaded (null: none)
  mrrtyp* nxhum = nullptr;   ///< the husband's next family
  mrrtyp* nxwfm = nullptr;   ///< the wife's next family
};

/// The next younger sibling of r loaded (null: none, or r has no siblings: sp != 0).
inline reltyp* ysib(const reltyp* r) { return r->sp == 0 ? static_cast<reltyp*>(r->ystm) : nullptr; }
/// The family r was reached through from its tie: a spouse's marriage to it,
/// a parent's family of the child (null for the start and for children).
inline mrrtyp* tiemrf(const reltyp* r) { return r->sp != 0 ? static_cast<mrrtyp*>(r->ystm) : nullptr; }

/// The family of r after m: nxhum for a man, nxwfm otherwise (the first is fsmrf).
inline mrrtyp* nxfam(const reltyp* r, const mrrtyp* m) { return r->sex == 'M' ? m->nxhum : m->nxwfm; }
/// r's partner in m: wf for a man, hu otherwise.
inline reltyp* spsin(const reltyp* r, const mrrtyp* m) { return r->sex == 'M' ? m->wf : m->hu; }

/// A spouse taken in by marriage (a mother is a parent whatever her sp).
inline bool isspse(const reltyp* r) { return r->sp == -2 && !r->mthr; }

/// Words in rmks, and the modulus of its filter: rin sets bit rin % 200.
constexpr int rmksne = 200;
/// Buckets of the name index: by the first letter of a name's sort key.
constexpr int nsrtne = 28;

/// The kinds of line a load writes.
enum class ldln {
  start,      ///< "Loading relatives of ..."
  progress,   ///< every 50th relative read
  dup,        ///< "***dup rin ...": a further instance
  end,        ///< the closing count of relatives and bytes
  fault,      ///< a chain that loops, a person his or her own ancestor
  trace,      ///< the traces under showinp
};

/// Where a load's lines go: the shell sets the console, tests a buffer; an
/// unset member drops what it would get.
struct ldsink {
  /// Whole lines of kind k, newlines included: one line, or while getrls
  /// runs several "***dup rin" and progress lines in one call (kind dup).
  std::function<void(ldln k, std::string_view s)> line;
  std::function<void(const reltyp* r)> entry;   ///< the starting person's entry under showinp
  bool quiet = false;   ///< start, progress, dup and end lines are neither built nor written
};

/// Records met in the chain being followed, to end a chain that loops: a
/// record belongs to the current chain when its mark equals the chain's.
struct chnmks {
  zero_table<uint32_t> mk{65536};   ///< mark by record number
  uint32_t id = 0;                  ///< the current chain's mark
};

/// First and last instance of a record number in the load list, as arena
/// references (arnref).
struct rlinst {
  uint32_t f;   ///< first instance
  uint32_t l;   ///< last instance
};

/// What the loader takes of an individual record, kept by record number for
/// the list being loaded, with the record's "***dup rin" line once made.
struct ldrec {
  uint32_t dupat = 0;           ///< 1 + where the line's text is kept in graph.dupbks (0: not made yet)
  int16_t prm = 0;              ///< parmarr
  int16_t owm = 0;              ///< ownmarr
  int16_t osb = 0;              ///< oldsib
  char sex = 0;                 ///< sex
  bool kept = false;            ///< read from memory untraced: later reads of it are skipped
};

/// What the loader takes of a marriage record, kept by record number for the
/// list being loaded.
struct ldfam {
  int16_t hu = 0;      ///< husband
  int16_t wif = 0;     ///< wife
  int16_t ch = 0;      ///< first of the children's chain
  int16_t huom = 0;    ///< the husband's other marriage
  int16_t wifom = 0;   ///< the wife's other marriage
  bool kept = false;   ///< read from memory untraced: later reads of it are skipped
};

/// The state of the relative graph: what a load made, its limits, its sink.
struct graph_state {
  reltyp* fsrl = nullptr;        ///< first relative in load order (the starting person)
  reltyp* lsrl = nullptr;        ///< last relative in load order
  int32_t nbrels = 0;            ///< relatives made since getrls began
  int16_t rmks[rmksne] = {};     ///< the 200-bit filter of record numbers met
  /// First and last instance of every record number, so a set filter bit
  /// costs one look-up instead of a walk of the list (the nodes themselves
  /// are not read), and an instance is appended to its chain without walking it.
  zero_table<rlinst> frst{65536};
  bool frstset = false;          ///< frst holds instances of an earlier list
  /// The stored display names by record number (srtnms), shared by all the
  /// instances of a person.
  zero_table<const char*> nmes{65536};
  bool nmeset = false;           ///< nmes holds a name
  /// The instances of every record number in the list, counted by srtnms,
  /// and their sum; valid while nsok (a relative made after clears it).
  zero_table<uint32_t> nins{65536};
  uint32_t ninst = 0;            ///< the sum of nins
  bool nsok = false;             ///< nins counts the list as it stands
  zero_table<ldrec> ldrcs{65536};   ///< the loader's fields of the records read in the list
  zero_table<ldfam> ldfms{65536};   ///< the loader's fields of the marriages read in the list
  bool ldrcset = false;          ///< ldrcs or ldfms holds records of an earlier list
  int32_t owed = -1;             ///< the record whose read rdldrc skipped last (-1: none)
  int32_t fmowed = -1;           ///< the marriage whose read rdldfm skipped last (-1: none)
  /// The "***dup rin" lines of ldrcs without their constant head and line
  /// end ("N=N name"), each after a byte of its length (ldrec::dupat - 1 is
  /// its position).
  text_blocks dupbks;
  /// "***dup rin" and progress lines held to be written together
  /// (ldflush): dupqn bytes, written once they reach 64 kB (a kept dup line
  /// is at most 267 bytes).
  char dupq[65536 + 272] = {};
  size_t dupqn = 0;              ///< the bytes of dupq held
  bool dupqon = false;           ///< getrls runs: kept "***dup rin" lines are held
  int32_t nxrsqn = 0;            ///< last load-order number given
  int32_t nxfsqn = 0;            ///< last family number given
  int16_t upmx = 0;              ///< ancestral generations to load
  int16_t dwmx = 0;              ///< descendant generations to load
  reltyp* nsrtix[nsrtne] = {};   ///< name index buckets, chained through nxs
  uint32_t lpop = 0;             ///< 1 + paf.dfopns when uplp and dwlp were found (0: not yet)
  bool uplp = true;              ///< the database may hold a loop of parents (lpfnd)
  bool dwlp = true;              ///< the database may hold a loop of children
  bool chlp = true;              ///< a chain of marriages or children may meet a record twice (lpfnd)
  chnmks chmks;                  ///< children chain being followed
  chnmks mrmks;                  ///< marriage chain being followed
  ldsink sink;                   ///< where the load's lines go
  std::string ln;                ///< the line being built for the sink, reused
  nameindex nix;                 ///< every person of the file by name (name_index.h)
  arena_state arena;             ///< the memory of the records and their texts (arena.h)
};
/// The one relative graph.
extern graph_state graph;

/// The stored display name of r's person, shared by all its instances: set
/// by srtnms, "" until then and again when a new list begins.
const char* nme(const reltyp* r);
/// Stores nm (which lives until the next load) as the name of person rin.
void setnme(int16_t rin, const char* nm);

/// Writes the "***dup rin" and progress lines held to the sink: before any
/// other line, before a reading that may say something, and when getrls ends.
void ldflush();
/// Whether the graph's sink takes lines of kind k.
bool ldwants(ldln k);
/// Writes line s of kind k to the graph's sink, when it takes them.
void ldput(ldln k, std::string_view s);

/// The loader's fields of individual rin, read into paf.inrc; a record kept
/// in the list is not read again, and paf.inrc stays another's until pyowed.
const ldrec& rdldrc(int16_t rin);
/// The loader's fields of marriage mrin, read into paf.fmrc as rdldrc reads
/// an individual.
const ldfam& rdldfm(int16_t mrin);
/// Reads the records whose reads rdldrc and rdldfm skipped last, so that
/// paf.inrc and paf.fmrc hold the records the loader read last.
void pyowed();

/// Reads person rin and appends a relative for it to the load list (with
/// its instance chain and progress line), reached from tie through family
/// prmrf. prmrf is not stored: nothing reads it (a spouse's or a parent's
/// family is its tiemrf).
reltyp* getinv(reltyp* tie, mrrtyp* prmrf, int16_t rin, int16_t gu, int16_t gd);
/// A new family of marriage mrin, with the marriage record it was made from.
struct mrrread {
  mrrtyp* f;         ///< the family made
  const ldfam& rc;   ///< what the loader takes of the marriage record read
};
/// Reads marriage mrin and makes a family for it.
mrrread getmrr(int16_t mrin);
/// The first instance of rin when it was loaded before (a "***dup rin" line
/// says so), else null; marks rin in rmks.
reltyp* duprin(int16_t rin);

}  // namespace kinkit
