#pragma once
// One talent profile of the "Newbies" table: its number, the person template it was meant for, and nine
// attribute scores. Nothing reads the scores yet; the profile travels with the person.
#include <string>

#include "engine/json/RecordFields.h"

namespace game {

struct NewbieConfig {
    int SelfId = 0;
    std::string TemplateName;
    int Artistry = 0;
    int Creativity = 0;
    int Musicality = 0;
    int Danceability = 0;
    int Cheerful = 0;
    int Depressive = 0;
    int Communicative = 0;
    int Introverted = 0;
    int Hyperactive = 0;

    // The table writes the number and the template under its own keys, "Newbienumber" and "Prefab".
    static void DescribeFields(engine::RecordFields<NewbieConfig>& f) {
        f.Add("SelfId", &NewbieConfig::SelfId)
            .Alias("Newbienumber", &NewbieConfig::SelfId)
            .Add("TemplateName", &NewbieConfig::TemplateName)
            .Alias("Prefab", &NewbieConfig::TemplateName)
            .Add("Artistry", &NewbieConfig::Artistry)
            .Add("Creativity", &NewbieConfig::Creativity)
            .Add("Musicality", &NewbieConfig::Musicality)
            .Add("Danceability", &NewbieConfig::Danceability)
            .Add("Cheerful", &NewbieConfig::Cheerful)
            .Add("Depressive", &NewbieConfig::Depressive)
            .Add("Communicative", &NewbieConfig::Communicative)
            .Add("Introverted", &NewbieConfig::Introverted)
            .Add("Hyperactive", &NewbieConfig::Hyperactive);
    }
};

} // namespace game
