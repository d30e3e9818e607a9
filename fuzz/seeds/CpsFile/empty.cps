[SoilNodes]
[SoilStressPoints]
