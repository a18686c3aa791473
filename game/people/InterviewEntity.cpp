/*
 * Adds three designer fields to the ones every equipment has, and follows the usual equipment
 * start-up with one log line.
 */
#include "game/people/InterviewEntity.h"

namespace game {

void InterviewEntity::DescribeFields(engine::Fields<InterviewEntity>& f) {
    DescribeEquipmentFields(f);
    f.Add("IsSittingPlace", &InterviewEntity::IsSittingPlace)
        .Add("PivotPlace", &InterviewEntity::PivotPlace)
        .Add("ParentRoom", &InterviewEntity::ParentRoom);
}

void InterviewEntity::InitMe() {
    Equipment::InitMe();
    Log("InitMe");
}

} // namespace game
