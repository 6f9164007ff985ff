SELECT ':a', "x:y", a::int, :B1 -- :c
/* :d */ FROM t WHERE x := :e AND y = :1 AND z = :N$#