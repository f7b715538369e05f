// placeholder until the first dialog family lands
