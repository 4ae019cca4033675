/*
 * Reads projectile rows into the store's projectile table and checks the buff each one names. The
 * check goes through getBuffData, so buff records should be available before this loader runs, or
 * valid ids are reported as unknown.
 */
#include "data/projectile_data.h"

#include "data/record_columns.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/value.h"
#include "util/utils.h"

namespace zib {

namespace record {

ProjectileData readProjectile(CellReader& c, const eng::ValueMap& row) {
    // The record's defaults do not survive the reads below: a row without a "scale" column ends
    // with scale 0, not 1.
    ProjectileData p;
    p.id = c.intOf(row, "id");
    p.sprite = c.textOf(row, "sprite");
    // This column is text, not a number: getBitfiledValue writes the parsed bits into p.flags,
    // which is 0 going in.
    getBitfiledValue(c.textOf(row, "flags"), p.flags);
    p.type = c.intOf(row, "type");
    p.xoff = c.intOf(row, "xoff");
    p.yoff = c.intOf(row, "yoff");
    p.zoff = c.intOf(row, "zoff");
    p.speed = c.intOf(row, "speed");
    p.yspeed = c.intOf(row, "yspeed");
    p.range = c.intOf(row, "range");
    p.zTolerance = c.floatOf(row, "zTolerance");
    p.xforce = c.intOf(row, "xforce");
    p.yforce = c.intOf(row, "yforce");
    p.hit = c.textOf(row, "hit");
    p.hitTimes = c.intOf(row, "hitTimes");
    // The times are stored as the table gives them, without the division by 1000 that a plot
    // step's delay gets.
    p.interval = c.floatOf(row, "interval");
    p.traceDur = c.floatOf(row, "traceDur");
    p.fireDelay = c.floatOf(row, "fireDelay");
    p.state0 = c.textOf(row, "state0");
    p.state0Scale = c.floatOf(row, "state0Scale");
    p.state0Flip = c.intOf(row, "state0Flip");
    p.state1 = c.textOf(row, "state1");
    p.state1Scale = c.floatOf(row, "state1Scale");
    p.state1Flip = c.intOf(row, "state1Flip");
    p.isBreak = c.intOf(row, "isBreak");
    p.ylimit = c.intOf(row, "ylimit");
    p.behavior = c.intOf(row, "behavior");
    p.behaviorParams = c.textOf(row, "behaviorParams");
    p.scale = c.floatOf(row, "scale");
    p.buffId = c.intOf(row, "buffId");
    p.timeScaleDuration = c.floatOf(row, "timeScaleDuration");
    return p;
}

}  // namespace record

// --- Loader of the content store --------------------------------------------

void ResourceManager::loadProjctileData() {
    CellReader c("ProjectileData");
    const eng::ValueMap& table = TemplateReader(*this).getTemplateByFileName("ProjectileData");
    record::forEachRow(table, c, [&](const eng::ValueMap& row) {
        // No row is passed over for its id here: id 0 is stored under key 0.
        ProjectileData rec = record::readProjectile(c, row);
        const int id = rec.id;
        // A buffId of 0 means no buff. An unknown buff is only logged and the projectile is still
        // stored, so users of buffId must cope with a failed look-up.
        if (rec.buffId != 0 && !getBuffData(rec.buffId))
            ENG_LOGW("zib", "ProjectileData: projectile %d names unknown buff %d", id, rec.buffId);
        // insertProjectileData fills the same table, so a record put there earlier wins over the
        // row.
        if (!projectiles_.insert(id, makeRecord<ProjectileData>(std::move(rec))))
            ENG_LOGW("zib", "ProjectileData: projectile %d twice; the first stays", id);
    });
}

}  // namespace zib
